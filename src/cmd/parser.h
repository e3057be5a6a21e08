#pragma once

#include <string>
#include <vector>

#include "cmd/command.h"

namespace ondra::cmd {

// ExecuteCommandSet parses args against commands[0] (the root) and its
// subcommands commands[1..], then runs the chosen command's pre-run hook and
// action. Help, the help command, completion and --version are answered by
// the parser and end with success. An error is returned, never printed here:
// the process reports it once, in its final line. A mistake on the command
// line brings the usage (to standard error) only when it is the root's and
// the root does not silence it; a failed run never does.
// The command line is read as CheckCommandLine reads it.
Result<> ExecuteCommandSet(const std::string& version, std::vector<Command>& commands,
                           const std::vector<std::string>& args);

// ExecuteCommand runs one command that stands alone, with the persistent
// flags, on args.
Result<> ExecuteCommand(Command& command, const std::vector<std::string>& args);

}  // namespace ondra::cmd
