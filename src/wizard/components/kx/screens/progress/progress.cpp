#include "wizard/components/kx/screens/progress/progress.h"

#include <algorithm>
#include <chrono>

#include "utils/inventory.h"
#include "utils/log.h"
#include "wizard/common/messages.h"
#include "wizard/components/kx/screens/installFail/installFail.h"
#include "wizard/components/kx/screens/installSuccess/installSuccess.h"
#include "wizard/components/kx/screens/progress/texts.h"
#include "wizard/components/kx/utils/console_password.h"
#include "wizard/components/kx/utils/params.h"

namespace ondra::wizard::screens::progress {

std::vector<std::string> DataKeys() {
  return {"download_mode",
          "primary_host",
          "dns_alt_names",
          "compiler_hosts",
          "version",
          "replica_host",
          "primary_postgresql_host",
          "replica_postgresql_host",
          "sshUser",
          "sshKeyPath",
          "sshPassword",
          "managed_node_count",
          "totalSteps",
          "currentStep",
          "is_trial",
          "disaster_recovery_enabled",
          "config"};
}

std::vector<std::string> InstallArguments(const std::string& paramsText, const std::string& user,
                                          const std::string& password, const std::string& keyPath) {
  return runkit::PlanArguments(kPlan, {"--params", paramsText}, user, password, keyPath);
}

Model::Model() = default;

Model NewModel() { return Model(); }

tui::Cmd Model::Init() { return run.Init(DataKeys()); }

tui::Cmd Model::onData(const tui::Msg& msg) {
  const auto& received = *tui::MsgAs<ReceiveDataMsg>(msg);
  // Data that arrives again (the screen shown anew after the exit warning)
  // must not start a second run.
  if (!run.TakeData(received.Values)) return {};
  auto password = params::GenerateConsolePassword();
  if (!password)
    log::Fatal("error generating the console password: {}", password.error().message());
  run.SetDatum("console_password", *password);
  return [] { return tui::Msg(startInstallMsg{}); };
}

tui::Cmd Model::startInstall() {
  if (!run.HasData() || run.Started()) return {};
  params::ParamMap values = params::BuildParamMap(run.Data());
  run.Bar().CalculateTotalProgress(params::ToDataStore(values));
  const std::string paramsText = params::createParamsJSON(values);
  const std::string user = run.DataText("sshUser");
  const std::string password = run.DataText("sshPassword");
  const std::string keyPath = run.DataText("sshKeyPath");
  std::string runFileName = params::RunFileName(kRunName, std::chrono::system_clock::now());
  const std::string primaryHost = run.DataText("primary_host");
  utils::InventorylocalInstallation(primaryHost.empty() ? std::nullopt
                                                        : std::optional<std::string>(primaryHost));
  return run.Start(InstallArguments(paramsText, user, password, keyPath), std::move(runFileName),
                   {password, run.DataText("console_password")});
}

tui::UpdateResult Model::finish(runkit::RunEnd end) {
  const auto outcome =
      end.exitCode == 0 ? params::RunOutcome::kSucceeded : params::RunOutcome::kFailed;
  runkit::RunRecord record =
      runkit::SaveRunRecord(run.Data(), outcome, run.RunFileName(), run.LogFilePath());
  (void)run.Bar().ResetProgress();  // the screen is replaced: no frame to animate
  tui::Model screen;
  if (outcome == params::RunOutcome::kFailed) {
    screen = installFail::NewModel(end.fullLog.Lines(), run.LogFilePath(), record.path,
                                   std::to_string(run.StepNumber), std::to_string(run.TotalSteps),
                                   record.problem);
  } else {
    screen = installSuccess::NewModel(run.LogFilePath(), record.path, run.DataText("primary_host"),
                                      run.StepNumber, run.TotalSteps, record.problem);
  }
  // Over the finished run, not in its place: a copy in its place would
  // answer a key pressed before the sub-screen opens, and what that key
  // opened would then be covered.
  return {*this, GotoSubscreenCmd(screen)};
}

tui::UpdateResult Model::Update(const tui::Msg& msg) const {
  Model next = *this;
  if (tui::MsgAs<ReceiveDataMsg>(msg)) {
    tui::Cmd cmd = next.onData(msg);
    return {next, cmd};
  }
  if (tui::MsgAs<startInstallMsg>(msg)) {
    tui::Cmd cmd = next.startInstall();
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

}  // namespace ondra::wizard::screens::progress
