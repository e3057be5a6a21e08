#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include "platform/files.h"

namespace ondra::platform {
namespace {

Error FileError(std::string_view operation, std::string_view path, int code) {
  return Error(fmt::format("{} {}: {}", operation, path,
                           std::error_code(code, std::system_category()).message()));
}

std::string Joined(const std::string& folder, const std::string& name) {
  return folder + "/" + name;
}

int Fd(NativeHandle handle) { return static_cast<int>(handle); }

void CloseQuietly(NativeHandle& handle) {
  if (handle >= 0) ::close(Fd(handle));
  handle = kNoHandle;
}

}  // namespace

// InputFile

Result<InputFile> InputFile::Open(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Fail(FileError("open", path, errno));
  return InputFile(fd, path);
}

InputFile::InputFile(InputFile&& other) noexcept
    : handle_(std::exchange(other.handle_, kNoHandle)), path_(std::move(other.path_)) {}

InputFile& InputFile::operator=(InputFile&& other) noexcept {
  if (this != &other) {
    CloseQuietly(handle_);
    handle_ = std::exchange(other.handle_, kNoHandle);
    path_ = std::move(other.path_);
  }
  return *this;
}

InputFile::~InputFile() { CloseQuietly(handle_); }

Result<std::size_t> InputFile::Read(std::span<char> buffer) {
  for (;;) {
    const ssize_t count = ::read(Fd(handle_), buffer.data(), buffer.size());
    if (count >= 0) return static_cast<std::size_t>(count);
    if (errno != EINTR) return Fail(FileError("read", path_, errno));
  }
}

Result<std::optional<std::uint64_t>> InputFile::RegularSize() const {
  struct stat info;
  if (::fstat(Fd(handle_), &info) != 0) return Fail(FileError("stat", path_, errno));
  if (!S_ISREG(info.st_mode)) return std::optional<std::uint64_t>();
  return std::optional<std::uint64_t>(static_cast<std::uint64_t>(info.st_size));
}

Result<> InputFile::Close() {
  const int fd = Fd(std::exchange(handle_, kNoHandle));
  if (fd >= 0 && ::close(fd) != 0) return Fail(FileError("close", path_, errno));
  return {};
}

// OutputFile

void OutputFile::Discard() {
  if (handle_ >= 0) {
    CloseQuietly(handle_);
    ::unlinkat(Fd(folder_), name_.c_str(), 0);
  }
}

Result<> OutputFile::Write(std::string_view data) {
  while (!data.empty()) {
    const ssize_t count = ::write(Fd(handle_), data.data(), data.size());
    if (count < 0) {
      if (errno == EINTR) continue;
      const int code = errno;
      Discard();
      return Fail(FileError("write", name_, code));
    }
    data.remove_prefix(static_cast<std::size_t>(count));
  }
  return {};
}

Result<> OutputFile::Close() {
  const int fd = Fd(std::exchange(handle_, kNoHandle));
  if (fd >= 0 && ::close(fd) != 0) {
    const int code = errno;
    ::unlinkat(Fd(folder_), name_.c_str(), 0);
    return Fail(FileError("close", name_, code));
  }
  return {};
}

// Directory

Result<Directory> Directory::Open(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Fail(FileError("open", path, errno));
  return Directory(fd, path);
}

Directory::Directory(Directory&& other) noexcept
    : handle_(std::exchange(other.handle_, kNoHandle)), path_(std::move(other.path_)) {}

Directory& Directory::operator=(Directory&& other) noexcept {
  if (this != &other) {
    CloseQuietly(handle_);
    handle_ = std::exchange(other.handle_, kNoHandle);
    path_ = std::move(other.path_);
  }
  return *this;
}

Directory::~Directory() { CloseQuietly(handle_); }

Result<Directory> Directory::OpenChild(const std::string& name, unsigned mode, Links links) const {
  const std::string path = Joined(path_, name);
  if (::mkdirat(Fd(handle_), name.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) {
    return Fail(FileError("mkdir", path, errno));
  }
  // O_NOFOLLOW: a symlink in the folder's place fails here (ELOOP or
  // ENOTDIR) instead of leading the extraction somewhere else.
  const int follow = links == Links::Refuse ? O_NOFOLLOW : 0;
  const int fd = ::openat(Fd(handle_), name.c_str(), O_RDONLY | O_DIRECTORY | follow | O_CLOEXEC);
  if (fd < 0) return Fail(FileError("open", path, errno));
  return Directory(fd, path);
}

Result<OutputFile> Directory::OpenNewFile(const std::string& name, unsigned mode) const {
  // O_EXCL creates the file with its final mode in the one call, and never
  // opens an existing file or follows a symlink in its place; what stands
  // there is removed and the creation tried once more.
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::openat(Fd(handle_), name.c_str(), kFlags, static_cast<mode_t>(mode));
  if (fd < 0 && errno == EEXIST) {
    if (::unlinkat(Fd(handle_), name.c_str(), 0) != 0) {
      return Fail(FileError("open", Joined(path_, name), errno));
    }
    fd = ::openat(Fd(handle_), name.c_str(), kFlags, static_cast<mode_t>(mode));
  }
  if (fd < 0) return Fail(FileError("open", Joined(path_, name), errno));
  return OutputFile(handle_, fd, name);
}

// On Linux a file whose name begins with "." is hidden by that name alone and
// there is no attribute to set; any other name has no hidden form short of a
// rename, which would move the path under the caller. Both succeed unchanged.
Result<> SetHidden(const std::string&) { return {}; }

}  // namespace ondra::platform
