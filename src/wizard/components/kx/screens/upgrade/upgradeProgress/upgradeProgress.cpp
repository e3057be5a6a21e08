/*
 * Runs the upgrade plan with the stored answers and picks the page that follows. The requested
 * data arrives first and Received adds the plan's release parameter to it; Begin then starts the
 * plan with the parameter text, and Outcome records the finished run and opens the failure or
 * success page.
 */
#include "wizard/components/kx/screens/upgrade/upgradeProgress/upgradeProgress.h"

#include "wizard/common/messages.h"
#include "wizard/components/kx/screens/upgrade/upgradeFail/upgradeFail.h"
#include "wizard/components/kx/screens/upgrade/upgradeProgress/texts.h"
#include "wizard/components/kx/screens/upgrade/upgradeSuccess/upgradeSuccess.h"

namespace ondra::wizard::screens::upgrade::upgradeProgress {

namespace {

runkit::RunLook UpgradeLook() {
  runkit::RunLook look;
  look.title = kTitle;
  look.headline = kHeadline;
  look.keys = DataKeys;
  look.onlyAskedKeys = true;
  look.stopQuestion = kStopQuestion;
  look.runNoun = kRunNoun;
  return look;
}

}  // namespace

std::vector<std::string> DataKeys() { return {std::begin(kDataKeys), std::end(kDataKeys)}; }

params::ParamMap UpgradeParams(const DataStore& data) { return params::BuildParamMap(data); }

Model::Model() : RunPageModel(UpgradeLook()) {}

Model NewModel() { return Model(); }

void Model::Received() {
  // The release is copied, not moved, to its second key: Outcome still reads the first one for the
  // success page. When no release was stored, no parameter is added.
  if (auto target = run.Data().find(kTargetReleaseKey); target != run.Data().end()) {
    run.SetDatum(kReleaseParam, target->second);
  }
}

tui::Cmd Model::Begin() { return run.StartPlan(kPlan, {"--params", run.ParamsText()}, kRunName); }

tui::Cmd Model::Outcome(runkit::RunEnd end) {
  // The run is recorded before the exit code is looked at, because both pages show the record's
  // path and its problem, if there was one.
  runkit::RunRecord record = run.Record(end);
  // Over the finished run, not in its place (see the installation run).
  if (end.exitCode != 0) {
    return GotoSubscreenCmd(upgradeFail::NewModel(end.fullLog.Lines(), run.LogFilePath(),
                                                  record.path, std::to_string(run.StepNumber),
                                                  std::to_string(run.TotalSteps), record.problem));
  }
  return GotoSubscreenCmd(upgradeSuccess::NewModel(
      run.LogFilePath(), record.path, run.DataText("primary_host"), run.DataText("current_version"),
      run.DataText(kTargetReleaseKey), record.problem));
}

}  // namespace ondra::wizard::screens::upgrade::upgradeProgress
