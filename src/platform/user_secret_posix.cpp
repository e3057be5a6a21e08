/*
 * Keeps a random key in a file of the user's home folder and returns its bytes. UserSecret makes
 * the folder, has CreateSecret write the key if the file is missing, and then takes the result
 * from ReadSecret, even for a key just made. That last read matters when two processes start
 * together: both return the key that was linked first.
 */
#include "platform/user_secret.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace ondra::platform {
namespace {

constexpr const char* kFolder = "/.ondra";
constexpr const char* kFile = "/session.key";

Error SecretFileError(std::string_view what, const std::string& path, int code) {
  return Error(fmt::format("user secret: {} {}: {}", what, path, std::strerror(code)));
}

Result<std::string> ReadSecret(const std::string& path, std::size_t size) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return Fail(SecretFileError("open", path, errno));
  struct stat info {};
  std::string secret(size, '\0');
  ssize_t got = -1;
  // The checks use the open descriptor, so they concern the very file that is read, whatever
  // happens to the name meanwhile. Mode 0640 leaves 040 under the mask 077 and is refused; 0600
  // leaves 0.
  const bool owned = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                     info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
  if (owned) got = ::read(fd, secret.data(), size);
  ::close(fd);
  if (!owned) return Fail(fmt::format("user secret: {} is not a private file of this user", path));
  if (got != static_cast<ssize_t>(size)) return Fail(fmt::format("user secret: {} is short", path));
  return secret;
}

// getrandom may return fewer bytes than asked or be interrupted by a signal, so the loop continues
// from done until the string is full.
bool FillRandom(std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t got = ::getrandom(bytes.data() + done, bytes.size() - done, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  return true;
}

// CreateSecret writes the whole secret under a temporary name and links it
// into place, so a reader never sees a short key; when another process won
// the race its key is kept.
Result<> CreateSecret(const std::string& folder, const std::string& path, std::size_t size) {
  std::string secret(size, '\0');
  if (!FillRandom(secret)) return Fail(SecretFileError("random", path, errno));
  std::string pattern = folder + "/.session.keyXXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);  // permission 0600
  if (fd < 0) return Fail(SecretFileError("create", path, errno));
  // The data is synced before the name is linked, so the final name does not appear ahead of its
  // contents.
  bool ok = ::write(fd, secret.data(), size) == static_cast<ssize_t>(size) && ::fsync(fd) == 0;
  // Saved now, because close and unlink may change errno before the error is built.
  int code = errno;
  ok = ::close(fd) == 0 && ok;
  // link never replaces an existing file, as rename would. EEXIST means another key is already
  // there, which counts as success.
  if (ok && ::link(name.data(), path.c_str()) != 0 && errno != EEXIST) {
    ok = false;
    code = errno;
  }
  ::unlink(name.data());
  if (!ok) return Fail(SecretFileError("write", path, code));
  return {};
}

}  // namespace

Result<std::string> UserSecret(const std::string& home, std::size_t size) {
  if (home.empty()) return Fail("user secret: no home folder");
  const std::string folder = home + kFolder;
  const std::string path = folder + kFile;
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    return Fail(SecretFileError("mkdir", folder, errno));
  }
  // Only a missing file leads to creation; any other trouble is left for ReadSecret to report.
  if (::access(path.c_str(), F_OK) != 0 && errno == ENOENT) {
    if (auto made = CreateSecret(folder, path, size); !made) return Fail(made.error());
  }
  return ReadSecret(path, size);
}

}  // namespace ondra::platform
