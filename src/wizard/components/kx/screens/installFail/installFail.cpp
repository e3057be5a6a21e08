#include "wizard/components/kx/screens/installFail/installFail.h"

#include <fmt/format.h>

#include "tui/markdown/markdown.h"
#include "tui/style/style.h"
#include "wizard/common/messages.h"
#include "wizard/components/kx/screens/installFail/texts.h"
#include "wizard/components/kx/screens/installRetry/installRetry.h"
#include "wizard/utils/runScreen/runScreen.h"

namespace ondra::wizard::screens::installFail {

namespace {

constexpr int kViewportMarginColumns = 3;
constexpr int kViewportMarginRows = 17;

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

runkit::LineLog RenderLog(const std::vector<std::string>& log, int width) {
  std::string joined;
  for (std::size_t i = 0; i < log.size(); ++i) {
    if (i > 0) joined += '\n';
    joined += runkit::DisplayLine(log[i]);
  }
  tui::markdown::Options options;
  options.style = tui::markdown::StandardStyleFor(tui::style::HasDarkBackground());
  options.wordWrap = width - 2;
  options.preserveNewLines = true;
  auto rendered = tui::markdown::Render(joined, options);
  return runkit::LineLog(SplitLines(rendered ? *rendered : rendered.error().message()));
}

}  // namespace

Model::Model(std::vector<std::string> log, std::string logPath, std::string paramsPath,
             std::string stepText, std::string totalText, std::string recordProblem,
             ScreenSize size)
    : chrome({"Scroll", "Exit", "Retry"}, true),
      logContent(RenderLog(log, size.width)),
      logFilePath(std::move(logPath)),
      paramsFilePath(std::move(paramsPath)),
      StepNumber(std::move(stepText)),
      TotalSteps(std::move(totalText)),
      recordProblem(std::move(recordProblem)) {
  viewport.Resize(size.width - kViewportMarginColumns, size.height - kViewportMarginRows);
  // What went wrong is at the end of the log: show it first, the rest is a
  // scroll up.
  viewport.Follow(logContent.size());
}

Model NewModel(std::vector<std::string> log, std::string logPath, std::string paramsPath,
               std::string stepText, std::string totalText, std::string recordProblem) {
  return Model(std::move(log), std::move(logPath), std::move(paramsPath), std::move(stepText),
               std::move(totalText), std::move(recordProblem), CurrentScreenSize());
}

tui::Cmd Model::Init() {
  return tui::Batch({tui::ClearScreen(), GetDataCmd({kToggledControlsKey})});
}

std::pair<Model, tui::Cmd> Model::Update(const tui::Msg& msg) const {
  Model next = *this;
  next.chrome.Apply(msg);
  if (const auto* size = tui::MsgAs<tui::WindowSizeMsg>(msg)) {
    next.viewport.Resize(size->width - kViewportMarginColumns, size->height - kViewportMarginRows);
    return {next, tui::ClearScreen()};
  }
  const auto* key = tui::MsgAs<tui::KeyMsg>(msg);
  if (key == nullptr) return {next, {}};
  if (key->key == "ctrl+r") {
    return {next, GotoSubscreenCmd(installRetry::NewModel("install"))};
  }
  switch (next.chrome.HandleKey(*key)) {
    case ChromeKey::Exit:
      return {next, GoToWarningScreenCmd()};
    case ChromeKey::Handled:  // the full help flipped
      return {next, SaveDataCmd(next.chrome.ToggleState())};
    case ChromeKey::Continue:
    case ChromeKey::Back:
    case ChromeKey::Unhandled:
      next.viewport.Scroll(*key, next.logContent.size());
      return {next, {}};
  }
  return {next, {}};
}

std::string Model::View() const { return View(CurrentScreenSize()); }

std::string Model::View(ScreenSize size) const {
  runkit::LogView view = viewport;
  view.Resize(size.width - kViewportMarginColumns, size.height - kViewportMarginRows);
  std::string body = kIncomplete + view.View(logContent) + "\n\n";
  std::string tail = kDetails;
  tail += fmt::format(fmt::runtime(kLogFile), logFilePath);
  tail += fmt::format(fmt::runtime(kParamsFile), paramsFilePath);
  body += tui::style::Wrap(tail, size.width);
  if (!recordProblem.empty()) {
    body += tui::style::Wrap(runkit::RecordProblemLine(recordProblem, paramsFilePath), size.width) +
            "\n";
  }
  return PrintWithLayout(GetTitle(kTitle, -1, -1, size.width), body, chrome.HelpBar(), size);
}

}  // namespace ondra::wizard::screens::installFail
