#include "wizard/components/kx/screens/summary/checkPage.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "wizard/components/kx/screens/upgrade/upgradeProgress/texts.h"
#include "wizard/components/kx/utils/params.h"
#include "wizard/preflight/report.h"
#include "wizard/utils/screenChrome.h"

namespace ondra::wizard::screens::summary {
namespace {

constexpr const char* kTitleEnd = " - Check";
constexpr const char* kRunning = " Checking the answers, this machine and every host...";

// Rows the page keeps for the title, its underline, the blank line and the
// footer.
constexpr int kFrameRows = 5;

std::string TextOf(const DataStore& answers, const char* key) {
  const auto* text = DataAs<std::string>(answers, key);
  return text ? *text : "";
}

// The report without its passed checks, for a page too short for all.
preflight::Report ProblemsOnly(const preflight::Report& report) {
  preflight::Report problems;
  std::copy_if(report.findings.begin(), report.findings.end(),
               std::back_inserter(problems.findings),
               [](const auto& finding) { return finding.status != preflight::Status::Ok; });
  return problems;
}

int Rows(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

preflight::Request CheckRequest(const DataStore& answers, std::string_view path) {
  // The parameters the run would be handed: an upgrade's carry the release
  // chosen as "version".
  namespace upgradeRun = upgrade::upgradeProgress;
  DataStore data = answers;
  if (auto target = data.find(upgradeRun::kTargetReleaseKey);
      path == "upgrade" && target != data.end()) {
    data[upgradeRun::kReleaseParam] = target->second;
  }
  auto map = params::BuildParamMap(data);
  preflight::Request request;
  request.params = params::createParamsJSON(map);
  request.paramsName = "Answers";
  request.requiredKeys = preflight::KeysNeededBy(path);
  request.sshUser = TextOf(answers, "sshUser");
  request.sshKeyPath = TextOf(answers, "sshKeyPath");
  return request;
}

tui::Cmd CheckPage::Start(preflight::Request request) {
  shown_ = true;
  report_.reset();
  const int run = ++run_;
  tui::Cmd check = [run, request = std::move(request)]() -> tui::Msg {
    return CheckDoneMsg{run, preflight::Run(request)};
  };
  return tui::Batch({std::move(check), spinner_.Tick()});
}

bool CheckPage::Update(const tui::Msg& msg, tui::Cmd& cmd) {
  if (const auto* done = tui::MsgAs<CheckDoneMsg>(msg)) {
    if (done->run == run_) report_ = done->report;
    return true;
  }
  if (tui::MsgAs<tui::widgets::SpinnerTickMsg>(msg)) {
    // The spinner stops once the result is in.
    if (report_) return true;
    auto [spinner, next] = spinner_.Update(msg);
    spinner_ = std::move(spinner);
    cmd = std::move(next);
    return true;
  }
  if (shown_ && tui::MsgAs<tui::KeyMsg>(msg)) {
    shown_ = false;
    return true;
  }
  return false;
}

std::string CheckPage::View(std::string_view title, ScreenSize size) const {
  std::string body;
  if (!report_) {
    body = spinner_.View() + kRunning + "\n";
  } else {
    body = preflight::ReportLines(*report_, true);
    const int passed = report_->Count(preflight::Status::Ok);
    if (Rows(body) + 1 > size.height - kFrameRows &&
        passed < static_cast<int>(report_->findings.size())) {
      body = preflight::ReportLines(ProblemsOnly(*report_), true) + std::to_string(passed) +
             " passed checks not listed\n";
    }
    body += preflight::CountsLine(*report_);
  }
  std::string fullTitle = std::string(title) + kTitleEnd;
  return PrintWithLayout(GetTitle(fullTitle, 0, 0, size.width), body, kAnyKeyReturns, size);
}

}  // namespace ondra::wizard::screens::summary
