#include "wizard/utils/runScreen/failureLog.h"

#include <fmt/format.h>

#include "tui/markdown/markdown.h"
#include "tui/style/style.h"
#include "wizard/common/messages.h"
#include "wizard/utils/runScreen/runScreen.h"

namespace ondra::wizard::runkit {

namespace {

constexpr int kMarginColumns = 3;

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

LineLog RenderLog(const std::vector<std::string>& log, int width) {
  std::string joined;
  for (std::size_t i = 0; i < log.size(); ++i) {
    if (i > 0) joined += '\n';
    joined += DisplayLine(log[i]);
  }
  tui::markdown::Options options;
  options.style = tui::markdown::StandardStyleFor(tui::style::HasDarkBackground());
  options.wordWrap = width - 2;
  options.preserveNewLines = true;
  auto rendered = tui::markdown::Render(joined, options);
  return LineLog(SplitLines(rendered ? *rendered : rendered.error().message()));
}

}  // namespace

FailureLog::FailureLog(const std::vector<std::string>& lines, ScreenSize size, int marginRows)
    : marginRows_(marginRows) {
  Resize(size);
  // Wrapped to the inside of the border, not to the terminal: a line wider
  // than the box would lose its end.
  content_ = RenderLog(lines, viewport_.ContentWidth() + 2);
  viewport_.Follow(content_.size());
}

void FailureLog::Resize(ScreenSize size) {
  viewport_.Resize(size.width - kMarginColumns, size.height - marginRows_);
}

bool FailureLog::Scroll(const tui::KeyMsg& key) { return viewport_.Scroll(key, content_.size()); }

std::string FailureLog::View(ScreenSize size) const {
  LogView view = viewport_;
  view.Resize(size.width - kMarginColumns, size.height - marginRows_);
  return view.View(content_);
}

tui::Cmd FailurePageKey(ScreenChrome& chrome, FailureLog& log, const tui::KeyMsg& key) {
  switch (chrome.HandleKey(key)) {
    case ChromeKey::Exit:
      return GoToWarningScreenCmd();
    case ChromeKey::Handled:  // the full help flipped
      return SaveDataCmd(chrome.ToggleState());
    case ChromeKey::Continue:
    case ChromeKey::Back:
    case ChromeKey::Unhandled:
      log.Scroll(key);
      return {};
  }
  return {};
}

std::string FailurePageTail(std::string_view details, std::string_view logLine,
                            const std::string& logPath, std::string_view paramsLine,
                            const std::string& paramsPath, const std::string& recordProblem,
                            int width) {
  std::string tail(details);
  tail += fmt::format(fmt::runtime(logLine), logPath);
  tail += fmt::format(fmt::runtime(paramsLine), paramsPath);
  std::string text = tui::style::Wrap(tail, width);
  if (!recordProblem.empty()) {
    text += tui::style::Wrap(RecordProblemLine(recordProblem, paramsPath), width) + "\n";
  }
  return text;
}

}  // namespace ondra::wizard::runkit
