#pragma once

namespace ondra::wizard {

// The terminal behind standard output: its width, or 100 when unknown or not
// positive; its height, or 30.
int GetTerminalWidth();
int GetTerminalHeight();

}  // namespace ondra::wizard
