#include "wizard/utils/runScreen/failureLog.h"

#include "tui/markdown/markdown.h"
#include "tui/style/style.h"

namespace ondra::wizard::runkit {

namespace {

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

// Wrapped to the inside of the border, not to the terminal: a line wider
// than the window would lose its end.
LineLog Wrapped(const std::string& text, int width) {
  tui::markdown::Options options;
  options.style = tui::markdown::StandardStyleFor(tui::style::HasDarkBackground());
  options.wordWrap = width;
  options.preserveNewLines = true;
  auto rendered = tui::markdown::Render(text, options);
  return LineLog(SplitLines(rendered ? *rendered : rendered.error().message()));
}

}  // namespace

FailureLog::FailureLog(const std::vector<std::string>& lines) {
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) joined += '\n';
    joined += DisplayLine(lines[i]);
  }
  text_ = std::make_shared<const std::string>(std::move(joined));
}

void FailureLog::Resize(int width, int height) {
  viewport_.Resize(width, height);
  if (viewport_.ContentWidth() == wrapWidth_) return;
  const bool first = wrapWidth_ < 0;
  wrapWidth_ = viewport_.ContentWidth();
  content_ = Wrapped(text_ ? *text_ : std::string(), wrapWidth_);
  // A window that follows the end keeps following it through every width;
  // one scrolled away keeps its offset.
  if (first) viewport_.Follow(content_.size());
}

bool FailureLog::Scroll(const tui::KeyMsg& key) { return viewport_.Scroll(key, content_.size()); }

std::string FailureLog::View(int width, int height) const {
  LogView view = viewport_;
  view.Resize(width, height);
  if (view.ContentWidth() == wrapWidth_) return view.View(content_);
  // A frame drawn for another width than the last Resize: wrapped for it
  // alone, at the same place in the log.
  LineLog wrapped = Wrapped(text_ ? *text_ : std::string(), view.ContentWidth());
  return view.View(wrapped);
}

}  // namespace ondra::wizard::runkit
