#pragma once

// The SGR sequence that sets a colour, degraded to the current profile.

#include <string>

#include "tui/style/style.h"

namespace ondra::tui::style::detail {

enum class Layer { Foreground, Background };

// "" when the colour is empty, invalid, or the profile shows no colour.
std::string ColorSequence(const Color& color, Layer layer);

}  // namespace ondra::tui::style::detail
