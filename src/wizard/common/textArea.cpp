#include "wizard/common/textArea.h"

#include "wizard/common/textInput.h"

namespace ondra::wizard {

tui::widgets::TextAreaOptions TextAreaOptions() {
  tui::widgets::TextAreaOptions options;
  tui::widgets::TextAreaKeyMap& keys = options.keyMap;
  for (tui::widgets::Binding* binding :
       {&keys.characterForward, &keys.characterBackward, &keys.wordForward, &keys.wordBackward,
        &keys.deleteWordBackward, &keys.deleteWordForward, &keys.deleteAfterCursor,
        &keys.deleteBeforeCursor, &keys.deleteCharacterBackward, &keys.deleteCharacterForward,
        &keys.lineStart, &keys.lineEnd, &keys.lineNext, &keys.linePrevious, &keys.inputBegin,
        &keys.inputEnd, &keys.insertNewline, &keys.paste}) {
    UnbindNavigationKeys(*binding);
  }
  return options;
}

tui::widgets::TextArea TextArea() { return tui::widgets::TextArea(TextAreaOptions()); }

}  // namespace ondra::wizard
