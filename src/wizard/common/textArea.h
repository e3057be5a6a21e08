#pragma once

// The wizard's text area: the framework's widget with its defaults, minus
// the keys the wizard uses for navigation (see textInput.h).

#include "tui/widgets/textarea.h"

namespace ondra::wizard {

tui::widgets::TextAreaOptions TextAreaOptions();
tui::widgets::TextArea TextArea();

}  // namespace ondra::wizard
