#include "wizard/components/kx/screens/upgrade/upgradeProgress/upgradeProgress.h"

#include <algorithm>
#include <chrono>

#include "wizard/common/messages.h"
#include "wizard/components/kx/screens/upgrade/upgradeFail/upgradeFail.h"
#include "wizard/components/kx/screens/upgrade/upgradeProgress/texts.h"
#include "wizard/components/kx/screens/upgrade/upgradeSuccess/upgradeSuccess.h"

namespace ondra::wizard::screens::upgrade::upgradeProgress {

namespace {

// Where the chosen release waits in the data store, and the parameter that
// hands it to the plan.
constexpr const char* kTargetReleaseKey = "upgrade_version";
constexpr const char* kReleaseParam = "version";

}  // namespace

std::vector<std::string> DataKeys() {
  return {"primary_host",
          "compiler_hosts",
          "current_version",
          kTargetReleaseKey,
          "replica_host",
          "primary_postgresql_host",
          "replica_postgresql_host",
          "sshUser",
          "sshKeyPath",
          "sshPassword",
          "totalSteps",
          "currentStep",
          "download_mode",
          "config"};
}

params::ParamMap UpgradeParams(const DataStore& data) { return params::BuildParamMap(data); }

std::vector<std::string> UpgradeArguments(const std::string& paramsText, const std::string& user,
                                          const std::string& password, const std::string& keyPath) {
  return runkit::PlanArguments(kPlan, {"--params", paramsText}, user, password, keyPath);
}

Model::Model() = default;

Model NewModel() { return Model(); }

tui::Cmd Model::Init() { return run.Init(DataKeys()); }

tui::Cmd Model::onData(const DataStore& values) {
  // Only what was asked for becomes the screen's data: the record and the
  // plan get their parameters from it, and an upgrade's never include the
  // installation's answers (its console password above all) even if a
  // reply carried them.
  DataStore asked;
  for (const auto& key : DataKeys()) {
    if (auto it = values.find(key); it != values.end()) asked.emplace(key, it->second);
  }
  // Data that arrives again (the screen shown anew after the exit warning)
  // must not start a second run.
  if (!run.TakeData(asked)) return {};
  if (auto target = asked.find(kTargetReleaseKey); target != asked.end()) {
    run.SetDatum(kReleaseParam, target->second);
  }
  return [] { return tui::Msg(startUpgradelMsg{}); };
}

tui::Cmd Model::startUpgrade() {
  if (!run.HasData() || run.Started()) return {};
  params::ParamMap values = UpgradeParams(run.Data());
  run.Bar().CalculateTotalProgress(params::ToDataStore(values));
  const std::string paramsText = params::createParamsJSON(values);
  const std::string password = run.DataText("sshPassword");
  return run.Start(
      UpgradeArguments(paramsText, run.DataText("sshUser"), password, run.DataText("sshKeyPath")),
      params::RunFileName(kRunName, std::chrono::system_clock::now()), {password});
}

tui::UpdateResult Model::finish(runkit::RunEnd end) {
  const auto outcome =
      end.exitCode == 0 ? params::RunOutcome::kSucceeded : params::RunOutcome::kFailed;
  runkit::RunRecord record =
      runkit::SaveRunRecord(run.Data(), outcome, run.RunFileName(), run.LogFilePath());
  // Unlike the installation run, the bar is left where the run took it.
  tui::Model screen;
  if (outcome == params::RunOutcome::kFailed) {
    screen = upgradeFail::NewModel(end.fullLog.Lines(), run.LogFilePath(), record.path,
                                   std::to_string(run.StepNumber), std::to_string(run.TotalSteps),
                                   record.problem);
  } else {
    screen = upgradeSuccess::NewModel(run.LogFilePath(), record.path, run.DataText("primary_host"),
                                      run.DataText("current_version"),
                                      run.DataText(kTargetReleaseKey), record.problem);
  }
  // Over the finished run, not in its place: a copy in its place would
  // answer a key pressed before the sub-screen opens, and what that key
  // opened would then be covered.
  return {*this, GotoSubscreenCmd(screen)};
}

tui::UpdateResult Model::Update(const tui::Msg& msg) const {
  Model next = *this;
  if (const auto* received = tui::MsgAs<ReceiveDataMsg>(msg)) {
    tui::Cmd cmd = next.onData(received->Values);
    return {next, cmd};
  }
  if (tui::MsgAs<startUpgradelMsg>(msg)) {
    tui::Cmd cmd = next.startUpgrade();
    return {next, cmd};
  }
  if (const auto* lines = tui::MsgAs<runkit::resultMsg>(msg)) {
    tui::Cmd cmd = next.run.OnLines(*lines);
    return {next, cmd};
  }
  if (const auto* closed = tui::MsgAs<runkit::channelClosedMsg>(msg)) {
    auto end = next.run.Finish(*closed);
    if (!end) return {next, {}};
    return next.finish(std::move(*end));
  }
  tui::Cmd cmd = next.run.Update(msg);
  return {next, cmd};
}

std::string Model::View() const { return run.View(kTitle, kHeadline); }

}  // namespace ondra::wizard::screens::upgrade::upgradeProgress
