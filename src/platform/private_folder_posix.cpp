/*
 * Makes a uniquely named folder with mkdtemp and later deletes its files and the folder itself.
 * Removal is best effort: failures are not reported, and a folder that is not empty by then stays.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/environment.h"
#include "platform/private_folder.h"

namespace ondra::platform {
namespace {

// A relative or unset TMPDIR gives /tmp. Trailing slashes are dropped, so "/var/tmp//" becomes
// "/var/tmp", while "/" alone is kept.
std::string TemporaryFolder() {
  auto setting = GetEnv("TMPDIR");
  if (setting && setting->starts_with('/')) {
    std::string folder = *setting;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
  }
  return "/tmp";
}

}  // namespace

Result<PrivateFolder> PrivateFolder::Create(const std::string& prefix) {
  std::string pattern = TemporaryFolder() + "/" + prefix + "XXXXXX";
  // mkdtemp replaces the six X's in place, so it needs a writable, null-terminated copy.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // mkdtemp makes a new folder of permission 0700 or fails: never one that
  // was there before.
  if (::mkdtemp(name.data()) == nullptr) {
    return Fail(fmt::format("cannot make a private folder in {}: {}", TemporaryFolder(),
                            std::strerror(errno)));
  }
  return PrivateFolder(std::string(name.data()));
}

void PrivateFolder::Remove() {
  // A moved-from folder has an empty path and nothing to remove.
  if (path_.empty()) return;
  const int fd = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) {
    if (DIR* dir = ::fdopendir(fd)) {
      // Names are collected first, because deleting entries while readdir is running can disturb
      // the listing.
      std::vector<std::string> names;
      while (const dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(std::move(name));
      }
      // With flag 0, unlinkat does not remove sub-folders; one left inside makes the rmdir below
      // fail.
      for (const auto& name : names) ::unlinkat(::dirfd(dir), name.c_str(), 0);
      ::closedir(dir);  // closes fd too
    } else {
      ::close(fd);
    }
  }
  ::rmdir(path_.c_str());
  path_.clear();
}

}  // namespace ondra::platform
