#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/channel.h"
#include "base/error.h"
#include "utils/compact_json.h"

namespace ondra::corvane {

// RunCORVANEAction runs the corvane plan of an action ("install", "upgrade",
// "convert", "backup", "restore") with a parameters text (a JSON object) and
// the user's tool arguments, logging every output line with its time.
//
// Errors: "unknown action" (nothing is started), or the action's failure
// error ("corvane install failed", …, with RunFailure's reason) when the
// tool cannot be started or ends with a non-zero exit code. A parameters text that is not a JSON
// object ends the process (fatal log line) before anything else is logged. Every known secret of
// the run (SecretsOfArguments) is masked in the tool's lines.
Result<> RunCORVANEAction(const std::string& action, const std::string& paramsText,
                          const std::vector<std::string>& toolArgs);

// The same for parameters already read (utils::ReadPlanParams), so a caller
// that needs them too decodes the text only once.
Result<> RunCORVANEAction(const std::string& action, const utils::PlanParams& params,
                          const std::vector<std::string>& toolArgs);

// RunFailure is the error of a plan run that did not succeed: the action's
// failure error ("corvane install failed"), followed, when a signal of
// Ondra's own stopped the run, by it ("…: stopped by signal 2 (SIGINT)"),
// or, when a signal from elsewhere ended the tool, by that ("…: Tarrow was
// ended by signal 9 (SIGKILL)").
Error RunFailure(const std::string& failure, int exitCode);

// SetToolColours says whether the tool's colour sequences may reach the
// console. The command layer sets it from the terminal's colour profile (no
// colour for a pipe, a file or NO_COLOR); until then they are removed.
void SetToolColours(bool keep);

// LogToolOutput logs every line of a run at info level as "<time> <line>",
// each secret masked (MaskKnownSecrets: longest first) and colour sequences
// removed unless SetToolColours allows them. It is the one way the plain
// commands show the tool's lines. keep, when given, receives each line as
// the tool printed it, for a caller that reads a result from them.
void LogToolOutput(Channel<std::string>& lines, const std::vector<std::string>& secrets,
                   const std::function<void(std::string)>& keep = {});

}  // namespace ondra::corvane
