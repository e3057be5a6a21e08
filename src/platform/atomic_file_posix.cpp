#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace ondra::platform {
namespace {

Error ErrnoError(std::string_view context) {
  return Error(fmt::format("{}: {}", context, std::strerror(errno)));
}

bool WriteAll(int fd, std::string_view content) {
  while (!content.empty()) {
    ssize_t written = ::write(fd, content.data(), content.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    content.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

Result<> WritePrivateFileAtomically(const std::string& path, std::string_view content) {
  std::string pattern = path + ".tmpXXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // mkstemp creates the file with permission 0600 whatever the umask.
  int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return Fail(ErrnoError(fmt::format("open {}", path)));
  std::string temporary(name.data());
  // fsync before the rename: after a crash the name holds the old file or
  // the whole new one, never a file whose blocks had not reached the disk.
  bool written = WriteAll(fd, content) && ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && ::fsync(fd) == 0;
  int savedErrno = errno;
  if (::close(fd) != 0 && written) {
    written = false;
    savedErrno = errno;
  }
  if (!written) {
    ::unlink(temporary.c_str());
    errno = savedErrno;
    return Fail(ErrnoError(fmt::format("write {}", path)));
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    savedErrno = errno;
    ::unlink(temporary.c_str());
    errno = savedErrno;
    return Fail(ErrnoError(fmt::format("rename {}", path)));
  }
  return {};
}

}  // namespace ondra::platform
