#pragma once

#include <string>
#include <string_view>

namespace ondra::e2e {

// KeyBytes gives what a terminal sends for a key name: "enter", "tab",
// "shift+tab", "esc", "backspace", "up", "down", "left", "right", "home",
// "end", "pgup", "pgdown", "delete", "space", "ctrl+a" … "ctrl+z",
// "ctrl+up" (and other modified arrows), "alt+<key>"; any other text is sent
// as it is ("a", "é", "hello").
std::string KeyBytes(std::string_view name);

// PasteBytes wraps text in bracketed-paste markers.
std::string PasteBytes(std::string_view text);

}  // namespace ondra::e2e
