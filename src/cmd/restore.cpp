#include "base/addresses.h"
#include "cmd/plan_commands.h"
#include "cmd/root.h"
#include "cmd/utils.h"

namespace ondra::cmd {

Result<> Restore(const std::vector<std::string>& args) { return RunPlanFromFile("restore", args); }

Command RestoreCmd() {
  return PlanCommand(
      "restore [parameters.json]", "Restore KX",
      "Restore Kolvex infra depending on the parameters that have been passed to the command",
      Restore);
}

}  // namespace ondra::cmd
