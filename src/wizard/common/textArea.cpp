/*
 * Strips the navigation keys listed in textInput.cpp from each binding of the default options,
 * then builds the widget from them.
 */
#include "wizard/common/textArea.h"

#include "wizard/common/textInput.h"

namespace ondra::wizard {

tui::widgets::TextAreaOptions TextAreaOptions() {
  tui::widgets::TextAreaOptions options;
  for (tui::widgets::Binding* binding : options.keyMap.All()) UnbindNavigationKeys(*binding);
  return options;
}

tui::widgets::TextArea TextArea() { return tui::widgets::TextArea(TextAreaOptions()); }

}  // namespace ondra::wizard
