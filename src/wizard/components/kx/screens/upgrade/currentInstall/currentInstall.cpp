/*
 * Shows the discovered installation as rendered Markdown in a scrolling window. Init asks for the
 * data; the reply reaches Update, which builds currentInfo with SummaryText and has render turn it
 * into the lines of rendered_. A window size message renders the same currentInfo again, so the
 * summary survives a resize without another request. Keys go to the chrome first, and those it
 * does not handle scroll the viewport.
 */
#include "wizard/components/kx/screens/upgrade/currentInstall/currentInstall.h"

#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "wizard/common/messages.h"
#include "wizard/components/kx/screens/upgrade/currentInstall/texts.h"
#include "wizard/utils/markdownView.h"

namespace ondra::wizard::screens::upgrade::currentInstall {

namespace {

// Columns and rows of the window that the viewport leaves free; an 80 by 24 window gives it 77 by
// 10.
constexpr int kMarginColumns = 3;
constexpr int kMarginRows = 14;

// Null covers a missing entry, one that is not text and an empty string alike, so callers need a
// single test before adding a line.
const std::string* NonEmptyText(const DataStore& values, const char* key) {
  const auto* text = DataAs<std::string>(values, key);
  return text != nullptr && !text->empty() ? text : nullptr;
}

// Text after the last line break counts as a line even when empty: "a\n" gives "a" and "", and an
// empty text gives one empty line. The "<=" in the loop condition is what lets that last piece
// through.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace

std::string SummaryText(const DataStore& values) {
  std::string text;
  if (const auto* version = DataAs<std::string>(values, "current_version")) {
    // fmt::runtime puts off the check of the format string until the call, so a placeholder in
    // texts.h that does not fit its argument throws here instead of failing the build.
    text += fmt::format(fmt::runtime(kVersionLine), *version);
  }
  if (const auto* primary = DataAs<std::string>(values, "primary_host")) {
    text += fmt::format(fmt::runtime(kPrimaryLine), *primary);
  }
  if (const auto* replica = NonEmptyText(values, "replica_host")) {
    text += fmt::format(fmt::runtime(kReplicaLine), *replica);
  }
  const auto* compilers = DataAs<std::vector<std::string>>(values, "compiler_hosts");
  if (compilers != nullptr && !compilers->empty()) {
    text += fmt::format(fmt::runtime(kCompilersLine), fmt::join(*compilers, ", "));
  }
  if (const auto* database = NonEmptyText(values, "primary_postgresql_host")) {
    text += fmt::format(fmt::runtime(kDatabaseLine), *database);
  }
  if (const auto* replica = NonEmptyText(values, "replica_postgresql_host")) {
    text += fmt::format(fmt::runtime(kDatabaseReplicaLine), *replica);
  }
  return text;
}

Model::Model(ScreenSize size) : chrome({"Scroll", "Back", "Exit"}, true) {
  viewport_.Resize(size.width - kMarginColumns, size.height - kMarginRows);
}

Model NewModel() { return Model(); }

tui::Cmd Model::Init() {
  std::vector<std::string> keys = {"current_version",
                                   "primary_host",
                                   "replica_host",
                                   "compiler_hosts",
                                   "primary_postgresql_host",
                                   "replica_postgresql_host",
                                   "installation_details"};
  for (std::string& key : ChromeDataKeys()) keys.push_back(std::move(key));
  return GetDataCmd(std::move(keys));
}

void Model::render(int width) {
  auto text = InitRenderer(width).Render(currentInfo);
  // A rendering error becomes the window's content, so the user sees the reason rather than an
  // empty page.
  rendered_ = runkit::LineLog(SplitLines(text ? *text : text.error().message()));
}

std::pair<Model, tui::Cmd> Model::Update(const tui::Msg& msg) const {
  Model next = *this;
  next.chrome.Apply(msg);
  if (const auto* received = tui::MsgAs<ReceiveDataMsg>(msg)) {
    next.currentInfo = SummaryText(received->Values);
    // Adds back the margin taken off in Resize, because render expects the whole window's width,
    // as in the resize branch: a viewport of 77 columns renders for 80.
    next.render(next.viewport_.Width() + kMarginColumns);
    return {next, tui::ClearScreen()};
  }
  if (const auto* size = tui::MsgAs<tui::WindowSizeMsg>(msg)) {
    next.viewport_.Resize(size->width - kMarginColumns, size->height - kMarginRows);
    next.render(size->width);
    return {next, tui::ClearScreen()};
  }
  const auto* key = tui::MsgAs<tui::KeyMsg>(msg);
  if (key == nullptr) return {next, {}};
  switch (next.chrome.HandleKey(*key)) {
    case ChromeKey::Continue:
      // The help toggle is saved before the screen changes; Back and Exit leave without saving it.
      return {next, tui::Sequence({SaveDataCmd(next.chrome.ToggleState()), NextScreenCmd()})};
    case ChromeKey::Back:
      return {next, tui::Sequence({SetWorkflowCmd(kWorkflow), GoToScreenCmd(kCredentialsStep)})};
    case ChromeKey::Exit:
      return {next, GoToWarningScreenCmd()};
    case ChromeKey::Handled:  // the full help flipped, saved with "enter"
      return {next, {}};
    case ChromeKey::Unhandled:
      // The viewport does not hold the text, so it is told the number of rendered lines with each
      // key.
      next.viewport_.Scroll(*key, next.rendered_.size());
      return {next, {}};
  }
  return {next, {}};
}

std::string Model::View() const { return View(CurrentScreenSize()); }

std::string Model::View(ScreenSize size) const {
  // View is const, so a copy takes the requested size. The lines themselves keep the wrapping of
  // the last render call.
  runkit::LogView view = viewport_;
  view.Resize(size.width - kMarginColumns, size.height - kMarginRows);
  std::string body = std::string(kRetrieved) + view.View(rendered_) + "\n" + kProceed;
  return PrintWithLayout(GetTitle(kTitle, chrome.StepNumber, chrome.TotalSteps, size.width), body,
                         chrome.HelpBar(), size);
}

}  // namespace ondra::wizard::screens::upgrade::currentInstall
