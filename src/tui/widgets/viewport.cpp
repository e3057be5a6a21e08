/*
 * Shows a window of lines onto a longer text and scrolls it by keys. SetContent splits the text
 * once into lines with tabs expanded, and View cuts and pads the visible ones and puts the style's
 * frame around them. The scroll offset is shared by these steps and is kept between 0 and
 * MaxYOffset by SetYOffset, which therefore runs again whenever content, height or style changes.
 */
#include "tui/widgets/viewport.h"

#include <algorithm>

#include "tui/widgets/runes.h"

namespace ondra::tui::widgets {

namespace {

// A tab has no width of its own until the terminal expands it, which would
// push the line past the border; expand it here to the next stop of eight.
std::string ExpandTabs(std::string_view line) {
  if (line.find('\t') == std::string_view::npos) return std::string(line);
  std::string out;
  size_t start = 0;
  while (true) {
    size_t tab = line.find('\t', start);
    out.append(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos) break;
    // The width so far decides the number of blanks: after 3 cells come 5, and after 8 come
    // another 8, so a tab never vanishes.
    out.append(static_cast<size_t>(8 - style::Width(out) % 8), ' ');
    start = tab + 1;
  }
  return out;
}

}  // namespace

ViewportKeyMap DefaultViewportKeyMap() {
  // The decoder names the page keys "pgup"/"pgdown"; the longer names are
  // accepted too so that bindings written either way scroll.
  return ViewportKeyMap{
      .pageDown = NewBinding({"pgdown", "pagedown", " ", "f"}, "f/pgdn", "page down"),
      .pageUp = NewBinding({"pgup", "pageup", "b"}, "b/pgup", "page up"),
      .halfPageUp = NewBinding({"u", "ctrl+u"}, "u", "½ page up"),
      .halfPageDown = NewBinding({"d", "ctrl+d"}, "d", "½ page down"),
      .up = NewBinding({"up", "k"}, "↑/k", "up"),
      .down = NewBinding({"down", "j"}, "↓/j", "down"),
      .top = NewBinding({"home", "g"}, "g/home", "top"),
      .bottom = NewBinding({"end", "G"}, "G/end", "bottom"),
  };
}

Viewport::Viewport(ViewportOptions options) : options_(std::move(options)) {}

// Keeps the text after the last break as a line of its own, even when empty: "a\nb\n" gives three
// lines and an empty text gives one. A carriage return before the break is dropped.
void Viewport::SetContent(std::string_view content) {
  lines_.clear();
  size_t start = 0;
  while (true) {
    size_t end = content.find('\n', start);
    std::string_view line =
        content.substr(start, end == std::string_view::npos ? end : end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines_.push_back(ExpandTabs(line));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  SetYOffset(yOffset_);
}

void Viewport::SetHeight(int height) {
  options_.height = height;
  SetYOffset(yOffset_);
}

// A new border or padding changes the rows left for content, and with them the furthest offset.
void Viewport::SetStyle(style::Style style) {
  options_.style = std::move(style);
  SetYOffset(yOffset_);
}

int Viewport::ContentWidth() const {
  return std::max(0, options_.width - options_.style.HorizontalFrameSize());
}

int Viewport::ContentHeight() const {
  return std::max(0, options_.height - options_.style.VerticalFrameSize());
}

// With 12 lines and 5 content rows the last offset is 7, which puts the last line on the bottom
// row.
int Viewport::MaxYOffset() const { return std::max(0, TotalLineCount() - ContentHeight()); }

void Viewport::SetYOffset(int offset) { yOffset_ = std::clamp(offset, 0, MaxYOffset()); }

int Viewport::VisibleLineCount() const {
  return std::max(0, std::min(ContentHeight(), TotalLineCount() - yOffset_));
}

double Viewport::ScrollPercent() const {
  // When everything fits, MaxYOffset is 0, so this return also keeps the division below from
  // dividing by zero.
  if (ContentHeight() >= TotalLineCount()) return 1.0;
  double percent = static_cast<double>(yOffset_) / static_cast<double>(MaxYOffset());
  return std::clamp(percent, 0.0, 1.0);
}

std::pair<Viewport, Cmd> Viewport::Update(const Msg& msg) const {
  Viewport next = *this;
  const auto* key = MsgAs<KeyMsg>(msg);
  // Messages other than keys, and any key while keys are disabled, return an unchanged copy. The
  // command is empty in either case, as scrolling needs no follow-up.
  if (!key || !options_.keysEnabled) return {next, {}};
  const ViewportKeyMap& keys = options_.keyMap;
  if (Matches(*key, keys.pageDown)) {
    next.PageDown();
  } else if (Matches(*key, keys.pageUp)) {
    next.PageUp();
  } else if (Matches(*key, keys.halfPageDown)) {
    next.HalfPageDown();
  } else if (Matches(*key, keys.halfPageUp)) {
    next.HalfPageUp();
  } else if (Matches(*key, keys.down)) {
    next.LineDown(1);
  } else if (Matches(*key, keys.up)) {
    next.LineUp(1);
  } else if (Matches(*key, keys.top)) {
    next.GotoTop();
  } else if (Matches(*key, keys.bottom)) {
    next.GotoBottom();
  }
  return {next, {}};
}

std::string Viewport::View() const {
  int width = ContentWidth();
  int height = ContentHeight();
  std::string content;
  // Draws the full content height even when the text is shorter, and pads each row to the same
  // width, so the frame keeps its size and its right edge stays straight.
  for (int i = 0; i < height; ++i) {
    size_t index = static_cast<size_t>(yOffset_ + i);
    std::string line =
        index < lines_.size() ? style::Truncate(lines_[index], width) : std::string();
    if (i > 0) content += "\n";
    content += PadToWidth(std::move(line), width);
  }
  return options_.style.Render(content);
}

}  // namespace ondra::tui::widgets
