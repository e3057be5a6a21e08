/*
 * Builds key bindings and matches key presses to them by exact, case-sensitive name; a disabled
 * binding or one without keys matches nothing.
 */
#include "tui/widgets/key.h"

#include <algorithm>

namespace ondra::tui::widgets {

Binding NewBinding(std::vector<std::string> keys, std::string helpKey, std::string helpDesc) {
  return Binding{std::move(keys), std::move(helpKey), std::move(helpDesc), true};
}

bool Matches(const KeyMsg& key, const Binding& binding) {
  if (key.paste || !binding.Enabled()) return false;
  return std::find(binding.keys.begin(), binding.keys.end(), key.key) != binding.keys.end();
}

}  // namespace ondra::tui::widgets
