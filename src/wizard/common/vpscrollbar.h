#pragma once

// A scroll bar beside a viewport, so a long log or page shows how much of it
// is out of sight.

#include <string>
#include <string_view>

#include "tui/style/style.h"
#include "tui/widgets/viewport.h"

namespace ondra::wizard {

// The viewport's view with a bar at its right: a light track above the
// thumb, a full thumb sized by the visible share, and light track below. A
// framed viewport (a box) has its bar beside the rows inside the frame, so
// it never reaches past the border; a bare one has it one row down (a line
// break first) along its whole height, and its caller leaves that row free.
// The view alone when everything is visible.
std::string AddScrollBar(const tui::widgets::Viewport& viewport);

// The window a view shows over its content, for a view drawn from only the
// lines it shows (a long log): top is how many rows of the view stand above
// the bar, height how many rows the bar runs along, visible the lines
// shown, content all lines, offset the first line shown.
struct ScrollWindow {
  int height = 0;
  int visible = 0;
  int content = 0;
  int offset = 0;
  int top = 1;
};

// Where the bar of a view drawn in this style, this many rows high in all,
// stands (top and height of a ScrollWindow; the rest left at zero).
ScrollWindow BarPlace(const tui::style::Style& style, int outerHeight);

// The same bar beside a view drawn for that window.
std::string AddScrollBar(std::string_view view, ScrollWindow window);

}  // namespace ondra::wizard
