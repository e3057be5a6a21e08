#pragma once

// The wizard's text input: the framework's widget with its defaults, minus
// every key the wizard itself uses for navigation, so a key such as
// "ctrl+k" (show shortcuts) never also edits the field.

#include <string>
#include <vector>

#include "tui/widgets/textinput.h"

namespace ondra::wizard {

// The control keys wizard screens bind: "ctrl+k", "ctrl+b", "ctrl+e",
// "ctrl+d", "ctrl+h", "ctrl+f", "ctrl+n", "ctrl+r".
const std::vector<std::string>& WizardNavigationKeys();

// Removes the wizard's navigation keys from a binding; a binding left
// without keys no longer fires.
void UnbindNavigationKeys(tui::widgets::Binding& binding);

// Default text-input settings with the navigation keys unbound: deleting
// the character before the cursor is "backspace" alone, moving forward
// "right" alone.
tui::widgets::TextInputOptions TextInputOptions();
tui::widgets::TextInput TextInput();

}  // namespace ondra::wizard
