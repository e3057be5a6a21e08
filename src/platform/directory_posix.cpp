/*
 * Reads folders and path information through POSIX calls. ReadDirectory walks the folder and has
 * Describe look at each entry without following links; a symbolic link then goes through
 * ResolveLink for its final target. PathType and PathStatus use stat instead, so they report what
 * a link leads to. Failures that reach the caller name the operation, the path and the system's
 * message.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <system_error>

#include "platform/directory.h"

namespace ondra::platform {
namespace {

// The code is a parameter so that callers pass errno straight after the failing call, before
// another call can change it.
Error DirectoryError(std::string_view operation, std::string_view path, int code) {
  return Error(fmt::format("{} {}: {}", operation, path,
                           std::error_code(code, std::system_category()).message()));
}

struct CloseDir {
  void operator()(DIR* dir) const { ::closedir(dir); }
};
// realpath allocates its result with malloc when given no buffer, so it must go back through free.
struct FreeMemory {
  void operator()(char* memory) const { std::free(memory); }
};

EntryType TypeOfMode(mode_t mode) {
  if (S_ISREG(mode)) return EntryType::Regular;
  if (S_ISDIR(mode)) return EntryType::Directory;
  if (S_ISLNK(mode)) return EntryType::Symlink;
  if (S_ISFIFO(mode)) return EntryType::NamedPipe;
  if (S_ISSOCK(mode)) return EntryType::Socket;
  if (S_ISCHR(mode)) return EntryType::CharDevice;
  if (S_ISBLK(mode)) return EntryType::BlockDevice;
  return EntryType::Unknown;
}

// Some file systems report no type here, which gives Unknown; Describe replaces this value
// whenever fstatat succeeds.
EntryType TypeOfDirent(unsigned char type) {
  switch (type) {
    case DT_REG:
      return EntryType::Regular;
    case DT_DIR:
      return EntryType::Directory;
    case DT_LNK:
      return EntryType::Symlink;
    case DT_FIFO:
      return EntryType::NamedPipe;
    case DT_SOCK:
      return EntryType::Socket;
    case DT_CHR:
      return EntryType::CharDevice;
    case DT_BLK:
      return EntryType::BlockDevice;
    default:
      return EntryType::Unknown;
  }
}

// Both link fields are set together or not at all: a broken link, a loop or a refused look-up
// returns early and leaves the target empty.
void ResolveLink(const std::string& folder, DirectoryEntry& entry) {
  const std::string path = JoinPath(folder, entry.name);
  std::unique_ptr<char, FreeMemory> resolved(::realpath(path.c_str(), nullptr));
  if (!resolved) return;
  struct stat target {};
  if (::stat(resolved.get(), &target) != 0) return;
  entry.linkTarget = resolved.get();
  entry.linkTargetIsDirectory = S_ISDIR(target.st_mode);
}

DirectoryEntry Describe(int folder_fd, const std::string& folder, const dirent& raw) {
  DirectoryEntry entry;
  entry.name = raw.d_name;
  entry.type = TypeOfDirent(raw.d_type);
  entry.hidden = !entry.name.empty() && entry.name.front() == '.';
  struct stat info {};
  // The name is looked up relative to the open folder, so renaming the folder meanwhile does no
  // harm. Without AT_SYMLINK_NOFOLLOW a working link would show its target's type and never reach
  // ResolveLink.
  if (::fstatat(folder_fd, raw.d_name, &info, AT_SYMLINK_NOFOLLOW) == 0) {
    entry.infoOk = true;
    entry.type = TypeOfMode(info.st_mode);
    entry.size = static_cast<std::uint64_t>(info.st_size);
    // The mask drops the special bits, which get their own fields: mode 04755 gives permissions
    // 0755 and setUid true.
    entry.permissions = info.st_mode & 0777;
    entry.setUid = (info.st_mode & S_ISUID) != 0;
    entry.setGid = (info.st_mode & S_ISGID) != 0;
    entry.sticky = (info.st_mode & S_ISVTX) != 0;
  }
  if (entry.type == EntryType::Symlink) ResolveLink(folder, entry);
  return entry;
}

}  // namespace

Result<std::vector<DirectoryEntry>> ReadDirectory(const std::string& path) {
  std::unique_ptr<DIR, CloseDir> dir(::opendir(path.c_str()));
  if (!dir) return Fail(DirectoryError("open", path, errno));
  std::vector<DirectoryEntry> entries;
  for (;;) {
    // readdir returns null both at the end and on an error, and only errno tells them apart. It is
    // cleared on each pass because Describe may have left a value behind, for example from a
    // broken link.
    errno = 0;
    const dirent* raw = ::readdir(dir.get());
    if (raw == nullptr) {
      if (errno != 0) return Fail(DirectoryError("read", path, errno));
      break;
    }
    const std::string_view name = raw->d_name;
    if (name == "." || name == "..") continue;
    // The entry is described before the next readdir call, which may overwrite what raw points at.
    entries.push_back(Describe(::dirfd(dir.get()), path, *raw));
  }
  return entries;
}

Result<EntryType> PathType(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return Fail(DirectoryError("stat", path, errno));
  return TypeOfMode(info.st_mode);
}

Result<PathInfo> PathStatus(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return Fail(DirectoryError("stat", path, errno));
  return PathInfo{TypeOfMode(info.st_mode), static_cast<unsigned>(info.st_mode & 0777)};
}

Result<std::uint64_t> AvailableBytes(const std::string& path) {
  struct statvfs info {};
  if (::statvfs(path.c_str(), &info) != 0) return Fail(DirectoryError("statvfs", path, errno));
  // f_bavail counts blocks of f_frsize bytes. Both are widened before multiplying: 2,000,000
  // blocks of 4096 make 8,192,000,000 bytes, more than 32 bits hold.
  return static_cast<std::uint64_t>(info.f_bavail) * static_cast<std::uint64_t>(info.f_frsize);
}

}  // namespace ondra::platform
