#include "wizard/utils/runScreen/failureLog.h"

#include <algorithm>
#include <cctype>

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
// than the window would lose its end. Width 0 wraps nothing.
std::vector<std::string> Rendered(const std::string& text, int width) {
  tui::markdown::Options options;
  options.style = tui::markdown::StandardStyleFor(tui::style::HasDarkBackground());
  options.wordWrap = width;
  options.preserveNewLines = true;
  auto rendered = tui::markdown::Render(text, options);
  return SplitLines(rendered ? *rendered : rendered.error().message());
}

std::size_t Visible(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return c != ' '; }));
}

// A line where the tool says what went wrong: "Error: …", "ERROR …",
// "│ error: …", "[error] …".
bool SaysError(std::string_view line) {
  std::size_t start = 0;
  while (start < line.size()) {
    const auto byte = static_cast<unsigned char>(line[start]);
    if (std::isalnum(byte) != 0) break;
    // A frame or bullet character of more than one byte goes whole.
    start += byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
  }
  if (start + 5 > line.size()) return false;
  std::string word(line.substr(start, 5));
  for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return word == "error";
}

}  // namespace

// Wrapping keeps every character but blanks, in order: a line of the
// unwrapped rendering takes the wrapped rows that hold as many of them.
FailureLog::Wrapping FailureLog::wrap(int width) const {
  Wrapping result;
  std::vector<std::string> rows = Rendered(text_ ? *text_ : std::string(), width);
  const std::vector<std::string> none;
  const std::vector<std::string>& lines = unwrapped_ ? *unwrapped_ : none;
  result.lineOf.reserve(rows.size());
  std::size_t row = 0;
  for (std::size_t line = 0; line < lines.size(); ++line) {
    result.firstRow.push_back(std::min(row, rows.empty() ? 0 : rows.size() - 1));
    std::size_t wanted = Visible(lines[line]);
    std::size_t taken = 0;
    do {
      if (row >= rows.size()) break;
      taken += Visible(tui::style::StripAnsi(rows[row]));
      result.lineOf.push_back(line);
      ++row;
    } while (taken < wanted);
  }
  while (result.lineOf.size() < rows.size()) {
    result.lineOf.push_back(lines.empty() ? 0 : lines.size() - 1);
  }
  result.rows = LineLog(rows);
  return result;
}

void FailureLog::place(LogView& view, const Wrapping& before, const Wrapping& after) const {
  if (view.Following() || after.firstRow.empty()) return view.Follow(after.rows.size());
  const std::size_t top = view.Offset();
  const std::size_t line = anchor_ ? *anchor_ : top < before.lineOf.size() ? before.lineOf[top] : 0;
  view.ShowAt(after.firstRow[std::min(line, after.firstRow.size() - 1)], after.rows.size());
}

FailureLog::FailureLog(const std::vector<std::string>& lines) {
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) joined += '\n';
    joined += DisplayLine(lines[i]);
  }
  text_ = std::make_shared<const std::string>(std::move(joined));
  std::vector<std::string> unwrapped = Rendered(*text_, 0);
  for (std::string& line : unwrapped) line = tui::style::StripAnsi(line);
  for (std::size_t i = 0; i < unwrapped.size() && !errorLine_; ++i) {
    if (SaysError(unwrapped[i])) errorLine_ = i;
  }
  unwrapped_ = std::make_shared<const std::vector<std::string>>(std::move(unwrapped));
}

void FailureLog::Resize(int width, int height) {
  viewport_.Resize(width, height);
  if (viewport_.ContentWidth() == wrapWidth_) return;
  const bool first = wrapWidth_ < 0;
  wrapWidth_ = viewport_.ContentWidth();
  Wrapping before{content_, firstRow_, lineOf_};
  Wrapping after = wrap(wrapWidth_);
  if (first) {
    if (errorLine_ && *errorLine_ < after.firstRow.size()) {
      anchor_ = errorLine_;
      viewport_.ShowAt(after.firstRow[*errorLine_], after.rows.size());
    } else {
      viewport_.Follow(after.rows.size());
    }
  } else {
    // A window that follows the end keeps following it through every
    // width; one scrolled away keeps the line at its top.
    place(viewport_, before, after);
  }
  content_ = std::move(after.rows);
  firstRow_ = std::move(after.firstRow);
  lineOf_ = std::move(after.lineOf);
}

bool FailureLog::Scroll(const tui::KeyMsg& key) {
  if (!viewport_.Scroll(key, content_.size())) return false;
  anchor_.reset();
  return true;
}

std::string FailureLog::View(int width, int height) const {
  LogView view = viewport_;
  view.Resize(width, height);
  if (view.ContentWidth() == wrapWidth_) return view.View(content_);
  // A frame drawn for another width than the last Resize: wrapped for it
  // alone, at the same place in the log.
  Wrapping after = wrap(view.ContentWidth());
  place(view, Wrapping{content_, firstRow_, lineOf_}, after);
  return view.View(after.rows);
}

}  // namespace ondra::wizard::runkit
