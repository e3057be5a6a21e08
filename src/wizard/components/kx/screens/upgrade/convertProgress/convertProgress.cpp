#include "wizard/components/kx/screens/upgrade/convertProgress/convertProgress.h"

#include <chrono>

#include "wizard/common/messages.h"
#include "wizard/components/kx/screens/upgrade/convertFail/convertFail.h"
#include "wizard/components/kx/screens/upgrade/convertProgress/texts.h"
#include "wizard/components/kx/utils/params.h"

namespace ondra::wizard::screens::upgrade::convertProgress {

std::vector<std::string> DataKeys() {
  // The conversion changes every host the confirmation screen listed, so
  // the plan gets every host discovery found, not the primary alone.
  return {"primary_host",
          "replica_host",
          "compiler_hosts",
          "primary_postgresql_host",
          "replica_postgresql_host",
          "sshUser",
          "sshPassword",
          "sshKeyPath",
          "totalSteps",
          "currentStep",
          "config"};
}

std::vector<std::string> ConvertArguments(const std::string& paramsText, const std::string& user,
                                          const std::string& password, const std::string& keyPath) {
  return runkit::PlanArguments(kPlan, {"--params", paramsText}, user, password, keyPath);
}

runkit::RunLook ConversionLook() {
  runkit::RunLook look;
  look.milestones = runkit::ConversionMilestones();
  look.barMargin = 36;
  look.runLineColumns = 32;
  look.stepsFromData = true;
  look.errorHelp = kErrorHelp;
  // The conversion leaves no record of a run cut short: it is simply run
  // again.
  look.recordsOnSignal = false;
  return look;
}

Model::Model() : run(CurrentScreenSize(), ConversionLook()) {
  run.Bar().SetTotalProgress(kConversionSteps);
}

Model NewModel() { return Model(); }

tui::Cmd Model::Init() { return run.Init(DataKeys()); }

tui::Cmd Model::startConversion() {
  if (!run.HasData() || run.Started()) return {};
  params::ParamMap values = params::BuildParamMap(run.Data());
  const std::string paramsText = params::createParamsJSON(values);
  if (paramsText.empty()) {
    // Only a host name that is not UTF-8 gets here. Running the plan
    // without its hosts would convert the wrong thing; the failure screen
    // lets the user go back or leave instead.
    tui::Model failure = convertFail::NewModel({kUnencodable}, "", "");
    return GotoSubscreenCmd(failure);
  }
  const std::string password = run.DataText("sshPassword");
  std::string runFileName = params::RunFileName(kRunName, std::chrono::system_clock::now());
  return run.Start(
      ConvertArguments(paramsText, run.DataText("sshUser"), password, run.DataText("sshKeyPath")),
      std::move(runFileName), {password});
}

tui::Cmd Model::finish(runkit::RunEnd end) {
  const auto outcome =
      end.exitCode == 0 ? params::RunOutcome::kSucceeded : params::RunOutcome::kFailed;
  runkit::RunRecord record =
      runkit::SaveRunRecord(run.Data(), outcome, run.RunFileName(), run.LogFilePath());
  if (outcome == params::RunOutcome::kSucceeded) return NextScreenCmd();
  tui::Model failure =
      convertFail::NewModel(end.fullLog.Lines(), run.LogFilePath(), record.path, record.problem);
  return GotoSubscreenCmd(failure);
}

tui::UpdateResult Model::Update(const tui::Msg& msg) const {
  Model next = *this;
  if (tui::MsgAs<ReceiveDataMsg>(msg)) {
    // Data that arrives again (the screen shown anew after the exit
    // warning) must not start a second run.
    if (!next.run.TakeData(tui::MsgAs<ReceiveDataMsg>(msg)->Values)) return {next, {}};
    return {next, [] { return tui::Msg(fetchConvertDetailsMsg{}); }};
  }
  if (tui::MsgAs<fetchConvertDetailsMsg>(msg)) {
    tui::Cmd cmd = next.startConversion();
    return {next, cmd};
  }
  if (const auto* lines = tui::MsgAs<runkit::resultMsg>(msg)) {
    tui::Cmd cmd = next.run.OnLines(*lines);
    return {next, cmd};
  }
  if (const auto* closed = tui::MsgAs<runkit::channelClosedMsg>(msg)) {
    auto end = next.run.Finish(*closed);
    if (!end) return {next, {}};
    tui::Cmd cmd = next.finish(std::move(*end));
    return {next, cmd};
  }
  tui::Cmd cmd = next.run.Update(msg);
  // A new size is drawn with the next frame; the screen is not cleared.
  if (tui::MsgAs<tui::WindowSizeMsg>(msg)) cmd = {};
  return {next, cmd};
}

std::string Model::View() const { return run.View(kTitle, kHeadline); }

std::string Model::View(ScreenSize size) const { return run.View(kTitle, kHeadline, size); }

}  // namespace ondra::wizard::screens::upgrade::convertProgress
