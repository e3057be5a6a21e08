#pragma once

namespace ondra::platform {

enum class Stream { In, Out, Err };

// IsTerminal tells whether the standard stream is connected to a terminal.
bool IsTerminal(Stream stream);

struct TerminalSize {
  int width = 0;
  int height = 0;
};

// GetTerminalSize reads the size of the terminal behind standard output;
// zeros when there is none.
TerminalSize GetTerminalSize();

}  // namespace ondra::platform
