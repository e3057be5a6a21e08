#pragma once

// A Windows program receives one command line and splits it itself, by the
// rules of the C runtime (CommandLineToArgvW): blanks separate arguments,
// double quotes group them, and backslashes are literal except before a
// double quote. Quoting by those rules gives every argument back as it was.

#include <string>
#include <vector>

namespace ondra::platform {

// QuoteWindowsArgument gives the argument as it must appear on a command
// line: unchanged when it holds no blank, tab, newline or double quote and
// is not empty, otherwise in double quotes with its quotes and the
// backslashes before them (and before the closing quote) escaped.
std::string QuoteWindowsArgument(const std::string& argument);

// WindowsCommandLine joins the program and its arguments, each quoted.
std::string WindowsCommandLine(const std::string& program, const std::vector<std::string>& args);

}  // namespace ondra::platform
