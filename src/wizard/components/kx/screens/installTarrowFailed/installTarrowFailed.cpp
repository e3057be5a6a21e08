#include "wizard/components/kx/screens/installTarrowFailed/installTarrowFailed.h"

#include <fmt/format.h>

#include "tui/markdown/markdown.h"
#include "tui/style/style.h"
#include "wizard/common/messages.h"
#include "wizard/components/kx/screens/installTarrowFailed/texts.h"
#include "wizard/components/kx/toggleControls/keyBindings.h"

namespace ondra::wizard::screens::installTarrowFailed {

namespace {

constexpr int kViewportMarginColumns = 3;
constexpr int kViewportMarginRows = 17;
constexpr int kRenderMarginColumns = 2;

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

// Each line is cleaned on its own: the tool's output is shown, never
// obeyed.
runkit::LineLog RenderLog(const std::vector<std::string>& log, int width) {
  std::string joined;
  for (std::size_t i = 0; i < log.size(); ++i) {
    if (i > 0) joined += '\n';
    joined += runkit::DisplayLine(log[i]);
  }
  tui::markdown::Options options;
  options.style = tui::markdown::StandardStyleFor(tui::style::HasDarkBackground());
  options.wordWrap = width - kRenderMarginColumns;
  options.preserveNewLines = true;
  auto rendered = tui::markdown::Render(joined, options);
  return runkit::LineLog(SplitLines(rendered ? *rendered : rendered.error().message()));
}

}  // namespace

Model::Model(const std::vector<std::string>& log, std::string logPath, const std::string& path,
             ScreenSize size)
    : chrome({"Scroll", "Exit", "Retry"}, true),
      logContent(RenderLog(log, size.width)),
      logFilePath(std::move(logPath)),
      headerPath(toggleControls::HeaderWord(path)) {
  viewport.Resize(size.width - kViewportMarginColumns, size.height - kViewportMarginRows);
  // Why it failed is the last thing logged: show the end first.
  viewport.Follow(logContent.size());
}

Model NewModel(const std::vector<std::string>& log, std::string logPath, const std::string& path) {
  return Model(log, std::move(logPath), path, CurrentScreenSize());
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
    return {next,
            SetWorkflowCmd(headerPath == kInstallHeader ? kInstallWorkflow : kUpgradeWorkflow)};
  }
  switch (next.chrome.HandleKey(*key)) {
    case ChromeKey::Exit:
      return {next,
              tui::Sequence({SaveDataCmd(next.chrome.ToggleState()), GoToWarningScreenCmd()})};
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
  std::string body = std::string(kFailed) + view.View(logContent) + "\n\n";
  body += tui::style::Wrap(std::string(kDetails) + fmt::format(fmt::runtime(kLogFile), logFilePath),
                           size.width);
  return PrintWithLayout(GetTitle(headerPath + kTitle, -1, -1, size.width), body, chrome.HelpBar(),
                         size);
}

}  // namespace ondra::wizard::screens::installTarrowFailed
