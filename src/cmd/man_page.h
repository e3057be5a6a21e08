#pragma once

#include <string>
#include <vector>

#include "cmd/command.h"

namespace ondra::cmd {

// ManPage writes the manual page ondra(1), in roff with the man macros, from
// the command set (the root first, as CommandSet gives it) and the flags
// every command accepts: the same data the parser and the completion
// scripts use, so a command or flag added there is described here without
// an edit. What the commands do not carry (the environment, the files,
// the exit status, the examples) is written here.
std::string ManPage(const std::vector<Command>& commands, const std::vector<FlagInfo>& flags,
                    const std::string& version);

}  // namespace ondra::cmd
