#pragma once

#include <string>
#include <vector>

#include "cmd/command.h"
#include "cmd/version.h"

namespace ondra::cmd {

// Main is the whole process: .env, logging, the command set, the exit status.
int Main(int argc, char** argv);

// Execute parses the arguments (without the program name), runs the chosen
// command's pre-run hook and action, and wraps any error as
// "there was an error while executing cli command: <cause>".
Result<> Execute(const std::string& version, const std::vector<std::string>& args);

// CommandSet is every command, the root first, in the order the help lists
// them: what the parser runs and what the manual page describes.
std::vector<Command> CommandSet(const std::string& version);

// The command set, in the order the help lists it.
Command RootCmd();
Command WizardCmd(const std::string& version);
Command InstallCmd();
Command UpgradeCmd();
Command ConvertCmd();
Command BackupCmd();
Command RestoreCmd();
Command CheckCmd();

// Completion prints the completion script for a shell ("bash", "zsh", "fish",
// "powershell") of a command set.
Result<std::string> CompletionScript(const std::string& shell,
                                     const std::vector<Command>& commands);

}  // namespace ondra::cmd
