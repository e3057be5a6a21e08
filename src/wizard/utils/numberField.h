#pragma once

// A one-line field for a whole number, as the sizing screens ask for their
// estimates: the kit's text input with DigitValidator, so an edit is kept
// only when the whole field still reads as an optional sign and digits.
// Deleting is always allowed, so the field may be empty or hold a lone sign;
// both read as 0. The validator's verdict stays inside the field.

#include <string>

#include "tui/tea.h"
#include "tui/widgets/textinput.h"

namespace ondra::wizard {

class NumberField {
 public:
  NumberField();

  // The field read as a signed 64-bit whole number; 0 when it is empty, a
  // lone sign, or (never by typing) anything else that does not parse.
  long long Number() const;
  std::string Text() const { return input_.Value(); }
  // Replaces the text with the number in decimal, the cursor at its end.
  void SetNumber(long long number);

  // Focus shows the cursor. The command it returns asks every focused
  // cursor to blink again from now, and comes back at once (a blink tick
  // would keep its caller waiting half a second).
  tui::Cmd Focus();
  void Blur() { input_.Blur(); }
  bool Focused() const { return input_.Focused(); }

  // Keys edit the text while the field has the focus; blink messages keep
  // its cursor going. The command is the cursor's next blink.
  tui::Cmd Update(const tui::Msg& msg);
  std::string View() const { return input_.View(); }

 private:
  tui::widgets::TextInput input_;
};

// CountForStore gives a count as the int the data store keeps counts in. A
// count beyond int's range (only absurd estimates get there) stays at the
// nearest end of the range instead of wrapping around to an unrelated
// number.
int CountForStore(long long count);

}  // namespace ondra::wizard
