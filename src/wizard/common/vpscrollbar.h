#pragma once

// A scroll bar beside a viewport, so a long log or page shows how much of it
// is out of sight.

#include <string>
#include <string_view>

#include "tui/widgets/viewport.h"

namespace ondra::wizard {

// The viewport's view with a bar at its right: one row down (a line break
// first), a light track above the thumb, a full thumb sized by the visible
// share, and light track below. The view alone when everything is visible.
std::string AddScrollBar(const tui::widgets::Viewport& viewport);

// The window a view shows over its content, for a view drawn from only the
// lines it shows (a long log): height is the view's outer height, visible
// the lines shown, content all lines, offset the first line shown.
struct ScrollWindow {
  int height = 0;
  int visible = 0;
  int content = 0;
  int offset = 0;
};

// The same bar beside a view drawn for that window.
std::string AddScrollBar(std::string_view view, ScrollWindow window);

}  // namespace ondra::wizard
