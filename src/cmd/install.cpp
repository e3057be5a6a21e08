/*
 * Builds the install command and gives it Install as its action, which passes the positional
 * arguments on to RunPlanFromFile with "install" as the name of the plan.
 */
#include "base/addresses.h"
#include "cmd/plan_commands.h"
#include "cmd/root.h"
#include "cmd/utils.h"

namespace ondra::cmd {

Result<> Install(const std::vector<std::string>& args) { return RunPlanFromFile("install", args); }

Command InstallCmd() {
  return PlanCommand("install [parameters.json]", "Install KX",
                     "Install KX infrastructure depending on the parameters you pass to the "
                     "command.\nFor more information, see " +
                         std::string(addresses::kModuleInstallDoc),
                     Install);
}

}  // namespace ondra::cmd
