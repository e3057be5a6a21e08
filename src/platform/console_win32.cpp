#include "platform/console.h"
#include "platform/windows_support.h"

namespace ondra::platform {

bool IsTerminal(Stream stream) {
  const DWORD which = stream == Stream::In    ? STD_INPUT_HANDLE
                      : stream == Stream::Out ? STD_OUTPUT_HANDLE
                                              : STD_ERROR_HANDLE;
  DWORD mode = 0;
  // Only a console has a console mode; a pipe or a file does not.
  return ::GetConsoleMode(::GetStdHandle(which), &mode) != 0;
}

TerminalSize GetTerminalSize() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!::GetConsoleScreenBufferInfo(::GetStdHandle(STD_OUTPUT_HANDLE), &info)) return {};
  // The visible window, not the scroll-back buffer behind it.
  return {info.srWindow.Right - info.srWindow.Left + 1,
          info.srWindow.Bottom - info.srWindow.Top + 1};
}

}  // namespace ondra::platform
