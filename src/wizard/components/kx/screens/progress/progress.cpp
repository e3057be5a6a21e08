/*
 * Supplies the installation's own steps to the shared run page. Received adds a fresh console
 * password to the run's data, Begin then prepares the inventory and starts the plan, and Outcome
 * picks the closing screen by exit code. All three work on the same run object, which holds the
 * answers, the log path and the step counts.
 */
#include "wizard/components/kx/screens/progress/progress.h"

#include <optional>

#include "utils/inventory.h"
#include "utils/log.h"
#include "wizard/common/messages.h"
#include "wizard/components/kx/screens/installFail/installFail.h"
#include "wizard/components/kx/screens/installSuccess/installSuccess.h"
#include "wizard/components/kx/screens/progress/texts.h"
#include "wizard/components/kx/utils/console_password.h"
#include "wizard/components/kx/utils/params.h"

namespace ondra::wizard::screens::progress {

namespace {

runkit::RunLook InstallLook() {
  runkit::RunLook look;
  look.title = kTitle;
  look.headline = kHeadline;
  look.keys = DataKeys;
  look.stopQuestion = kStopQuestion;
  look.runNoun = kRunNoun;
  return look;
}

}  // namespace

// The range constructor copies each string_view into a string of its own.
std::vector<std::string> DataKeys() { return {std::begin(kDataKeys), std::end(kDataKeys)}; }

Model::Model() : RunPageModel(InstallLook()) {}

Model NewModel() { return Model(); }

void Model::Received() {
  auto password = params::GenerateConsolePassword();
  if (!password)
    log::Fatal("error generating the console password: {}", password.error().message());
  // Has to be set before Begin asks the run for its parameter text.
  run.SetDatum("console_password", *password);
}

tui::Cmd Model::Begin() {
  const std::string primaryHost = run.DataText("primary_host");
  // An empty host name is passed on as no value, not as an empty string.
  utils::InventorylocalInstallation(primaryHost.empty() ? std::nullopt
                                                        : std::optional<std::string>(primaryHost));
  return run.StartPlan(kPlan, {"--params", run.ParamsText()}, kRunName);
}

tui::Cmd Model::Outcome(runkit::RunEnd end) {
  // Made first, since both closing screens take its path and problem text.
  runkit::RunRecord record = run.Record(end);
  (void)run.Bar().ResetProgress();  // the screen is replaced: no frame to animate
  // Over the finished run, not in its place: a copy in its place would
  // answer a key pressed before the sub-screen opens, and what that key
  // opened would then be covered.
  if (end.exitCode != 0) {
    // Any exit code but 0 leads here, and this screen alone gets the full log lines.
    return GotoSubscreenCmd(installFail::NewModel(end.fullLog.Lines(), run.LogFilePath(),
                                                  record.path, std::to_string(run.StepNumber),
                                                  std::to_string(run.TotalSteps), record.problem));
  }
  return GotoSubscreenCmd(installSuccess::NewModel(run.LogFilePath(), record.path,
                                                   run.DataText("primary_host"), run.StepNumber,
                                                   run.TotalSteps, record.problem));
}

}  // namespace ondra::wizard::screens::progress
