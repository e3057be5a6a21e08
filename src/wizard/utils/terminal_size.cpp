/*
 * Asks the platform layer for the terminal size on each call and replaces a zero or negative
 * dimension.
 */
#include "wizard/utils/terminal_size.h"

#include "platform/console.h"

namespace ondra::wizard {

int GetTerminalWidth() {
  int width = platform::GetTerminalSize().width;
  return width <= 0 ? 100 : width;
}

int GetTerminalHeight() {
  int height = platform::GetTerminalSize().height;
  return height <= 0 ? 30 : height;
}

}  // namespace ondra::wizard
