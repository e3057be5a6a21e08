#pragma once

#include <string>
#include <vector>

#include "base/error.h"
#include "utils/compact_json.h"

namespace ondra::corvane {

// RunCORVANEAction runs the corvane plan of an action ("install", "upgrade",
// "convert", "backup", "restore") with a parameters text (a JSON object) and
// the user's tool arguments, logging every output line with its time.
//
// Errors: "unknown action" (nothing is started), or the action's failure
// error ("corvane install failed", …) when the tool cannot be started or ends
// with a non-zero exit code. A parameters text that is not a JSON object ends
// the process (fatal log line).
Result<> RunCORVANEAction(const std::string& action, const std::string& paramsText,
                          const std::vector<std::string>& toolArgs);

// The same for parameters already read (utils::ReadPlanParams), so a caller
// that needs them too decodes the text only once.
Result<> RunCORVANEAction(const std::string& action, const utils::PlanParams& params,
                          const std::vector<std::string>& toolArgs);

}  // namespace ondra::corvane
