#pragma once

// What the program takes from its start on each system.
//
// On Windows the program is given its command line as UTF-16: the arguments
// the C runtime passes to main are that line converted to the ANSI code
// page, where a name like "päräms.json" can lose its letters (or, mapped to
// look-alikes, gain a quote). Libraries the program loads after its start
// are taken from the system folder only, never from the program's own
// folder or the working folder, where someone may have put a copy.

#include <string>
#include <vector>

namespace ondra::platform {

// ProgramArguments are the arguments after the program's name, in UTF-8:
// argv as given on POSIX; on Windows read again from the wide command line.
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace ondra::platform
