#pragma once

// Key bindings: the keys that trigger an action and the text the help bar
// shows for it.

#include <string>
#include <vector>

#include "tui/tea.h"

namespace ondra::tui::widgets {

struct Binding {
  std::vector<std::string> keys;  // key names as the input decoder gives them
  std::string helpKey;            // e.g. "CTRL+K:"
  std::string helpDesc;           // e.g. "show keyboard shortcuts"
  bool enabled = true;

  // A binding without keys can never fire and is left out of the help bar.
  bool Enabled() const { return enabled && !keys.empty(); }
};

Binding NewBinding(std::vector<std::string> keys, std::string helpKey = {},
                   std::string helpDesc = {});

// True when the key press is one of the binding's keys and the binding is
// enabled. A paste never matches: pasted text that happens to read "q" must
// not quit a screen.
bool Matches(const KeyMsg& key, const Binding& binding);

}  // namespace ondra::tui::widgets
