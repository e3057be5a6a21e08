#include <fcntl.h>
#include <unistd.h>

#include "platform/private_file.h"

namespace ondra::platform {

std::FILE* OpenPrivateForAppend(const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "a");
  if (file == nullptr) ::close(fd);
  return file;
}

}  // namespace ondra::platform
