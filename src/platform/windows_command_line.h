#pragma once

// A Windows program receives one command line and splits it itself, by the
// rules of the C runtime (CommandLineToArgvW): blanks separate arguments,
// double quotes group them, and backslashes are literal except before a
// double quote. Quoting by those rules gives every argument back as it was.
//
// A batch file is different: Windows runs it through cmd.exe, which reads
// the line again by rules of its own (& | < > ( ) ^ outside double quotes
// start or join commands, %name% expands anywhere) before the script, and
// whatever the script starts with %*, sees it. Such a program is started as
// cmd.exe itself, with a line in which every argument survives both readers.

#include <string>
#include <vector>

#include "base/error.h"

namespace ondra::platform {

// QuoteWindowsArgument gives the argument as it must appear on a command
// line: unchanged when it holds no blank, tab, newline or double quote and
// is not empty, otherwise in double quotes with its quotes and the
// backslashes before them (and before the closing quote) escaped.
std::string QuoteWindowsArgument(const std::string& argument);

// WindowsCommandLine joins the program and its arguments, each quoted.
std::string WindowsCommandLine(const std::string& program, const std::vector<std::string>& args);

// IsBatchFile tells whether Windows would run the program through cmd.exe:
// its name ends in ".bat" or ".cmd" (any case) once the dots and blanks at
// its end are gone, as Windows drops them when it opens a file.
bool IsBatchFile(const std::string& program);

// What CreateProcessW is given: the program file and the whole line.
struct WindowsLaunch {
  std::string application;
  std::string commandLine;
};

// LaunchFor is how the program (an absolute path) is started with args. A
// batch file becomes cmd.exe from systemFolder, without AutoRun commands,
// with command extensions on and delayed expansion off, running the script
// with each argument quoted so that neither cmd nor the C runtime of a
// program the script hands %* to reads anything in it as syntax. An error,
// before anything is started, for an argument holding NUL (it would cut the
// line short), a batch argument holding a line break (cmd ends the command
// there), a script path cmd cannot quote, or a line longer than cmd reads.
Result<WindowsLaunch> LaunchFor(const std::string& program, const std::vector<std::string>& args,
                                const std::string& systemFolder);

}  // namespace ondra::platform
