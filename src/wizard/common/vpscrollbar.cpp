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
  int visible = viewport.VisibleLineCount();
  int content = viewport.TotalLineCount();
  if (visible == content || content <= 0) return viewport.View();

  int height = viewport.Height();
  int thumb = std::max(1, height * visible / content);
  int trackAbove = std::max(1, height * (viewport.YOffset() + 1) / content);
  int trackBelow = height - thumb - trackAbove;

  std::string bar = "\n" + Repeat("░\n", trackAbove) + Repeat("█\n", thumb);
  if (trackBelow >= 0) bar += Repeat("░\n", trackBelow);
  return tui::style::JoinHorizontal(tui::style::Position::Top, {viewport.View(), bar});
}

}  // namespace ondra::wizard
