/*
 * Answers terminal queries with isatty on the chosen stream's descriptor and the TIOCGWINSZ ioctl
 * on standard output; a failed ioctl gives a zero size.
 */
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/console.h"

namespace ondra::platform {

bool IsTerminal(Stream stream) {
  int fd = stream == Stream::In    ? STDIN_FILENO
           : stream == Stream::Out ? STDOUT_FILENO
                                   : STDERR_FILENO;
  return isatty(fd) == 1;
}

TerminalSize GetTerminalSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return {};
  return {size.ws_col, size.ws_row};
}

}  // namespace ondra::platform
