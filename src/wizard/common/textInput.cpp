/*
 * Holds the one list of navigation keys and takes them out of widget key maps, for the text input
 * here and the text area too.
 */
#include "wizard/common/textInput.h"

#include <algorithm>

namespace ondra::wizard {

const std::vector<std::string>& WizardNavigationKeys() {
  static const std::vector<std::string> keys{"ctrl+k", "ctrl+b", "ctrl+e", "ctrl+d",
                                             "ctrl+h", "ctrl+f", "ctrl+n", "ctrl+r"};
  return keys;
}

void UnbindNavigationKeys(tui::widgets::Binding& binding) {
  const std::vector<std::string>& reserved = WizardNavigationKeys();
  // Keys are compared as exact text: a binding of "right" and "ctrl+f" keeps only "right".
  std::erase_if(binding.keys, [&](const std::string& key) {
    return std::find(reserved.begin(), reserved.end(), key) != reserved.end();
  });
}

tui::widgets::TextInputOptions TextInputOptions() {
  tui::widgets::TextInputOptions options;
  for (tui::widgets::Binding* binding : options.keyMap.All()) UnbindNavigationKeys(*binding);
  return options;
}

tui::widgets::TextInput TextInput() { return tui::widgets::TextInput(TextInputOptions()); }

}  // namespace ondra::wizard
