/*
 * Defines the backup command, whose handler hands its arguments to RunPlanFromFile with the word
 * "backup" and returns that result as its own.
 */
#include "base/addresses.h"
#include "cmd/plan_commands.h"
#include "cmd/root.h"
#include "cmd/utils.h"

namespace ondra::cmd {

Result<> Backup(const std::vector<std::string>& args) { return RunPlanFromFile("backup", args); }

Command BackupCmd() {
  return PlanCommand(
      "backup [parameters.json]", "Backup KX",
      "Backup Kolvex infra depending on the parameters that have been passed to the command",
      Backup);
}

}  // namespace ondra::cmd
