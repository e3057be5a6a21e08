#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cmd/command.h"

namespace ondra::cmd {

// LoadDotEnv loads .env from the working directory into the environment,
// keeping variables that are already set. A missing or bad file is only
// logged at debug level.
void LoadDotEnv();

// LogInit is start-up logging: key-value text, full timestamps, threshold
// warning.
void LogInit();

// The pre-run hooks: PreRunWizard for the root and wizard commands, PreRun for
// the plan commands, which first need the orchestration tool in a supported
// version: "Tarrow is not installed" when it is missing and was not installed
// now, CheckTarrowVersion's error when its version is refused.
Result<> PreRunWizard(Command& command, const std::vector<std::string>& args);
Result<> PreRun(Command& command, const std::vector<std::string>& args);

// getParmsContent reads the parameters file named by the first argument,
// without a leading UTF-8 byte-order mark. Errors: "no arguments provided"
// followed by how to name the file to the command, "file does not exist:
// \"<name>\"", "error reading file \"<name>\"" (the name with its control
// characters spelt out).
Result<std::string> getParmsContent(const std::vector<std::string>& args, std::string_view command);

// QuotedName is a file name as the user typed it, quoted, with control
// characters spelt out so that none reaches the terminal.
std::string QuotedName(std::string_view name);

// ParseTarrowArgs turns the --tarrow-arg values into tool arguments:
// "x" gives --x, "x=y" gives --x and y; a value with more "=" is dropped
// with a warning that names the flag but never shows its value.
std::vector<std::string> ParseTarrowArgs();
std::vector<std::string> ParseTarrowArgs(const std::vector<std::string>& values);

// waitForEnter asks for Enter and reads standard input up to the next line end.
void waitForEnter();

}  // namespace ondra::cmd

namespace ondra::cmd {

// PlanCommand describes a plan command: pre-run hook PreRun, usage on error off.
Command PlanCommand(std::string use, std::string shortDescription, std::string longDescription,
                    Result<> (*run)(const std::vector<std::string>&));

// RunPlanFromFile reads the parameters file and runs the deployment module's
// plan for the action with the user's tool arguments.
Result<> RunPlanFromFile(const std::string& action, const std::vector<std::string>& args);

}  // namespace ondra::cmd
