#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/private_file.h"

namespace ondra::platform {
namespace {

struct Opened {
  std::FILE* file = nullptr;
  int code = 0;  // errno when file is null
};

Opened Open(const std::string& path, OwnFileAccess access) {
  // O_NONBLOCK: a named pipe planted under the name would otherwise hold the
  // open until someone came to its other end; it is refused below instead.
  int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  const char* mode = "rb";
  switch (access) {
    case OwnFileAccess::Read:
      flags |= O_RDONLY;
      break;
    case OwnFileAccess::Append:
      flags |= O_WRONLY | O_APPEND | O_CREAT;
      mode = "ab";
      break;
    case OwnFileAccess::Truncate:
      // Not O_TRUNC: another user's file must not lose its content before
      // it is refused.
      flags |= O_WRONLY | O_CREAT;
      mode = "wb";
      break;
  }
  const int fd = ::open(path.c_str(), flags, 0600);
  // ENXIO: a named pipe nobody reads, opened for writing without waiting.
  if (fd < 0) return {nullptr, errno == ENXIO ? EINVAL : errno};
  struct stat info {};
  int code = 0;
  if (::fstat(fd, &info) != 0) {
    code = errno;
  } else if (!S_ISREG(info.st_mode)) {
    code = EINVAL;
  } else if (info.st_uid != ::geteuid()) {
    code = EPERM;
  } else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    code = errno;
  } else if (access == OwnFileAccess::Truncate && ::ftruncate(fd, 0) != 0) {
    code = errno;
  }
  std::FILE* file = code == 0 ? ::fdopen(fd, mode) : nullptr;
  if (file == nullptr) {
    if (code == 0) code = errno;
    ::close(fd);
    return {nullptr, code};
  }
  return {file, 0};
}

std::string Why(const std::string& path, int code) {
  switch (code) {
    case ELOOP: {
      struct stat info {};
      if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        return "it is a symbolic link";
      }
      break;
    }
    case EINVAL:
      return "it is not a regular file";
    case EPERM:
      return "it belongs to another user";
    default:
      break;
  }
  return std::strerror(code);
}

}  // namespace

Result<std::FILE*> OpenOwnFile(const std::string& path, OwnFileAccess access) {
  Opened opened = Open(path, access);
  if (opened.file == nullptr) return Fail(fmt::format("open {}: {}", path, Why(path, opened.code)));
  return opened.file;
}

std::FILE* OpenPrivateForAppend(const std::string& path) {
  Opened opened = Open(path, OwnFileAccess::Append);
  if (opened.file == nullptr) errno = opened.code;
  return opened.file;
}

}  // namespace ondra::platform
