#include "wizard/components/kx/screens/summary/checkPage.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "tui/style/style.h"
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

// The first rows of a text, each with its line break.
std::string FirstRows(const std::string& text, int rows) {
  std::size_t end = 0;
  for (int row = 0; row < rows && end < text.size(); ++row) {
    std::size_t next = text.find('\n', end);
    end = next == std::string::npos ? text.size() : next + 1;
  }
  return text.substr(0, end);
}

// The result on a page of rows rows at most, its counts always last: every
// finding when they fit; else the problems with a line for the passed
// checks, or, when everything passed, each group's counts; and when even
// that is too long, its first rows and a line saying how many are left out.
std::string ResultBody(const preflight::Report& report, int width, int rows) {
  const std::string counts = preflight::CountsLine(report) + "\n";
  const int room = std::max(0, rows - 1);
  std::string lines = preflight::ReportLinesWithin(report, true, width);
  if (Rows(lines) <= room) return lines + counts;
  const int passed = report.Count(preflight::Status::Ok);
  if (passed < static_cast<int>(report.findings.size())) {
    lines = preflight::ReportLinesWithin(ProblemsOnly(report), true, width) +
            tui::style::Wrap(std::to_string(passed) + " passed checks not listed", width) + "\n";
  } else {
    lines = tui::style::Wrap(preflight::GroupCountsLines(report), width);
  }
  if (Rows(lines) <= room) return lines + counts;
  const int kept = std::max(0, room - 1);
  const int left = Rows(lines) - kept;
  return FirstRows(lines, kept) +
         fmt::format("{} more lines not shown: \"ondra check\" lists them all\n", left) + counts;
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
  // The run passes the password before the key file, and so does the
  // check's log-in.
  request.sshPasswordText = TextOf(answers, "sshPassword");
  request.sshPassword = !request.sshPasswordText.empty();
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
    body = ResultBody(*report_, size.width, size.height - kFrameRows);
    body.pop_back();  // the counts end the body; the layout puts the footer under it
  }
  std::string fullTitle = std::string(title) + kTitleEnd;
  return PrintWithLayout(GetTitle(fullTitle, 0, 0, size.width), body, kAnyKeyReturns, size);
}

}  // namespace ondra::wizard::screens::summary
