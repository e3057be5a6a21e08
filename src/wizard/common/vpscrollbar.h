#pragma once

// A scroll bar beside a viewport, so a long log or page shows how much of it
// is out of sight.

#include <string>

#include "tui/widgets/viewport.h"

namespace ondra::wizard {

// The viewport's view with a bar at its right: one row down (a line break
// first), a light track above the thumb, a full thumb sized by the visible
// share, and light track below. The view alone when everything is visible.
std::string AddScrollBar(const tui::widgets::Viewport& viewport);

}  // namespace ondra::wizard
