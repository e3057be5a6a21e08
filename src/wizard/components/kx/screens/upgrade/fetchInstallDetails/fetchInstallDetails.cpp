#include "wizard/components/kx/screens/upgrade/fetchInstallDetails/fetchInstallDetails.h"

#include <fmt/format.h>

#include "tui/style/style.h"
#include "utils/log.h"
#include "utils/plan_output.h"
#include "utils/secret_mask.h"
#include "wizard/common/messages.h"
#include "wizard/components/kx/screens/upgrade/cantUpgrade/cantUpgrade.h"
#include "wizard/components/kx/screens/upgrade/fetchInstallDetails/texts.h"
#include "wizard/components/kx/screens/upgrade/installDetailsFail/installDetailsFail.h"
#include "wizard/components/kx/screens/version/releases.h"
#include "wizard/components/kx/utils/params.h"

namespace ondra::wizard::screens::upgrade::fetchInstallDetails {

namespace {

// The page has two rows of text above the log that the kit's run page has
// not: the log gives them up.
constexpr int kExtraRows = 2;
// A status is a word; anything longer is cut before it reaches a log.
constexpr std::size_t kStatusShown = 64;

runkit::RunLook DiscoveryLook() {
  runkit::RunLook look;
  look.title = kTitle;
  look.headline = kHeadline;
  look.keys = DataKeys;
  look.stopQuestion = kStopQuestion;
  look.runNoun = kRunNoun;
  look.milestones = runkit::DiscoveryMilestones();
  look.stepsFromData = true;
  look.runHelp = kRunHelp;
  look.errorHelp = kErrorHelp;
  // A discovery changes nothing: a signal leaves nothing to record.
  look.recordsOnSignal = false;
  return look;
}

ScreenSize LogSize(ScreenSize size) { return {size.width, size.height - kExtraRows}; }

// The first bytes of text, cut on a character boundary.
std::string Shortened(std::string_view text) {
  std::string shown = runkit::DisplayLine(text);
  if (shown.size() <= kStatusShown) return shown;
  std::size_t cut = kStatusShown;
  while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
  return shown.substr(0, cut) + "…";
}

}  // namespace

std::vector<std::string> DataKeys() {
  return {"primary_host", "sshUser",     "sshPassword", "sshKeyPath",
          "totalSteps",   "currentStep", "config"};
}

std::string FindResultLine(const runkit::LineLog& log) {
  for (std::size_t i = log.size(); i > 0; --i) {
    if (log[i - 1].find(kResultMark) != std::string_view::npos) return std::string(log[i - 1]);
  }
  return {};
}

DataStore ResultKeys(const details& record, const std::string& host) {
  return {{"installation_details", record},
          {"current_version", record.kx_version},
          {"primary_host", record.primary_host.empty() ? host : record.primary_host},
          {"replica_host", record.replica_host},
          {"compiler_hosts", record.compilers},
          {"primary_postgresql_host", record.primary_postgresql_host},
          {"replica_postgresql_host", record.replica_postgresql_host},
          {"convert_required", record.convert_required}};
}

Model::Model(ScreenSize size) : RunPageModel(DiscoveryLook(), LogSize(size)) {
  RegisterDetailsEncoder();
}

Model NewModel() { return Model(); }

void Model::Received() { hostname = run.DataText("primary_host"); }

tui::Cmd Model::Begin() {
  return run.StartPlan(kPlan, {"-t", hostname, "--format", "json"}, kRunName);
}

tui::Cmd Model::fail(runkit::LineLog log, const std::string& why) const {
  if (!why.empty()) {
    log::Error("{}", why);
    runkit::AppendPlanLog(run.LogFilePath(), utils::PlanLogLine(why));
    log.Append(why);
  }
  tui::Model screen = installDetailsFail::NewModel(log.Lines(), run.LogFilePath());
  return tui::Batch({SaveDataCmd(ResultKeys(installationDetails, hostname)),
                     GotoSubscreenCmd(std::move(screen))});
}

tui::Cmd Model::Outcome(runkit::RunEnd end) {
  (void)run.Record(end);
  if (end.exitCode != 0) return fail(std::move(end.fullLog), {});

  // A tool that ends well but prints no readable result leaves nothing to go
  // on: the user sees why and can retry, as for a failed run.
  const std::string line = FindResultLine(end.fullLog);
  if (line.empty()) return fail(std::move(end.fullLog), fmt::format(kUnreadable, kNoResult));
  // Decoding may turn an escaped password back into the password.
  auto result = utils::FromPlanOutput(line, utils::SecretForms(run.DataText("sshPassword")));
  if (!result) {
    return fail(std::move(end.fullLog), fmt::format(kUnreadable, result.error().message()));
  }
  if (result->status != "success") {
    return fail(std::move(end.fullLog), fmt::format(kNotSuccess, Shortened(result->status)));
  }

  // The upgrade road, like the upgrade command, refuses an installation
  // whose release it cannot compare.
  if (auto why = version::UnreadableInstalled(result->value.kx_version); !why.empty()) {
    return fail(std::move(end.fullLog), why);
  }
  installationDetails = std::move(result->value);
  auto releases = version::LoadReleases();
  if (!releases) log::Fatal("error reading the release list: {}", releases.error().message());
  tui::Cmd save = SaveDataCmd(ResultKeys(installationDetails, hostname));
  if (CheckEligibility(installationDetails.kx_version, *releases) == Eligibility::CannotUpgrade) {
    return tui::Batch(
        {save, GotoSubscreenCmd(cantUpgrade::NewModel(installationDetails, *releases))});
  }
  return tui::Sequence({save, NextScreenCmd()});
}

std::string Model::View() const { return View(CurrentScreenSize()); }

std::string Model::View(ScreenSize size) const {
  std::string title = run.Title(kTitle, size);
  if (run.InErrorState()) {
    return PrintWithLayout(title, tui::style::Wrap(run.ErrorBody(), size.width), kErrorHelp, size);
  }
  std::string notice = run.StopNotice();
  std::string body = run.SpinnerFrame();
  body += notice.empty() ? std::string(kHeadline)
                         : tui::style::Wrap(" " + notice, size.width - 3) + "\n\n";
  body += kPatience;
  body += run.LogBox(LogSize(size));
  body += "\n\n";
  return PrintWithLayout(title, body, run.Help(), size);
}

}  // namespace ondra::wizard::screens::upgrade::fetchInstallDetails
