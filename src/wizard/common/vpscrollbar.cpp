#include "wizard/common/vpscrollbar.h"

#include <algorithm>

#include "tui/style/style.h"

namespace ondra::wizard {

namespace {

std::string Repeat(const char* cell, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += cell;
  return text;
}

}  // namespace

ScrollWindow BarPlace(const tui::style::Style& style, int outerHeight) {
  const int frame = style.VerticalFrameSize();
  if (frame == 0) return ScrollWindow{.height = outerHeight, .top = 1};
  // The frame's rows are shared evenly above and below (a border is one
  // row at each end).
  return ScrollWindow{.height = outerHeight - frame, .top = (frame + 1) / 2};
}

std::string AddScrollBar(const tui::widgets::Viewport& viewport) {
  ScrollWindow window = BarPlace(viewport.Options().style, viewport.Height());
  window.visible = viewport.VisibleLineCount();
  window.content = viewport.TotalLineCount();
  window.offset = viewport.YOffset();
  return AddScrollBar(viewport.View(), window);
}

std::string AddScrollBar(std::string_view view, ScrollWindow window) {
  int visible = window.visible;
  int content = window.content;
  if (visible == content || content <= 0 || window.height <= 0) return std::string(view);

  // In 64 bits: a log of a million lines times a tall window overflows int.
  long long height = window.height;
  int thumb = static_cast<int>(std::clamp(height * visible / content, 1LL, height));
  int trackAbove = static_cast<int>(std::max(1LL, height * (window.offset + 1LL) / content));
  // The bar never runs longer than its rows: the track above gives way.
  trackAbove = std::min(trackAbove, window.height - thumb);
  int trackBelow = window.height - thumb - trackAbove;

  std::string bar = Repeat("\n", std::max(0, window.top)) + Repeat("░\n", trackAbove) +
                    Repeat("█\n", thumb) + Repeat("░\n", trackBelow);
  bar.pop_back();  // the last cell ends the bar, not a row under it
  return tui::style::JoinHorizontal(tui::style::Position::Top, {std::string(view), bar});
}

}  // namespace ondra::wizard
