/*
 * Describes the convert command as data and gives it an action that hands the plan name "convert"
 * and its arguments to RunPlanFromFile.
 */
#include "base/addresses.h"
#include "cmd/plan_commands.h"
#include "cmd/root.h"
#include "cmd/utils.h"

namespace ondra::cmd {

// The result of the plan run goes back to the caller unchanged.
Result<> Convert(const std::vector<std::string>& args) { return RunPlanFromFile("convert", args); }

Command ConvertCmd() {
  return PlanCommand("convert [parameters.json]",
                     "Convert your current KX installation to a CORVANE managed configuration",
                     "Convert an existing KX installation to a CORVANE managed configuration.\nFor "
                     "more information, see " +
                         std::string(addresses::kModuleConvertDoc),
                     Convert);
}

}  // namespace ondra::cmd
