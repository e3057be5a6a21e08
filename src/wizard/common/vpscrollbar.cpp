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

std::string AddScrollBar(const tui::widgets::Viewport& viewport) {
  return AddScrollBar(viewport.View(), {viewport.Height(), viewport.VisibleLineCount(),
                                        viewport.TotalLineCount(), viewport.YOffset()});
}

std::string AddScrollBar(std::string_view view, ScrollWindow window) {
  int visible = window.visible;
  int content = window.content;
  if (visible == content || content <= 0) return std::string(view);

  // In 64 bits: a log of a million lines times a tall window overflows int.
  long long height = window.height;
  int thumb = static_cast<int>(std::max(1LL, height * visible / content));
  int trackAbove = static_cast<int>(std::max(1LL, height * (window.offset + 1LL) / content));
  int trackBelow = window.height - thumb - trackAbove;

  std::string bar = "\n" + Repeat("░\n", trackAbove) + Repeat("█\n", thumb);
  if (trackBelow >= 0) bar += Repeat("░\n", trackBelow);
  return tui::style::JoinHorizontal(tui::style::Position::Top, {std::string(view), bar});
}

}  // namespace ondra::wizard
