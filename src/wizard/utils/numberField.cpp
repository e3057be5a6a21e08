/*
 * Keeps a whole number as the text being edited and parses it on each read, so no second copy can
 * fall out of step.
 */
#include "wizard/utils/numberField.h"

#include <algorithm>
#include <climits>

#include "tui/widgets/cursor.h"
#include "wizard/common/data_numbers.h"
#include "wizard/common/textInput.h"
#include "wizard/utils/validators.h"

namespace ondra::wizard {

namespace {

tui::widgets::TextInputOptions WholeNumberOptions() {
  tui::widgets::TextInputOptions options = TextInputOptions();
  options.validate = DigitValidator;
  return options;
}

}  // namespace

NumberField::NumberField() : input_(WholeNumberOptions()) {}

long long NumberField::Number() const { return ParseWholeNumber(input_.Value()).value_or(0); }

void NumberField::SetNumber(long long number) {
  input_.SetValue(std::to_string(number));
  input_.CursorEnd();
}

tui::Cmd NumberField::Focus() {
  input_.Focus();
  return tui::widgets::Blink();
}

tui::Cmd NumberField::Update(const tui::Msg& msg) {
  // The input's Update hands back the changed input beside its command; without storing it the
  // edit would be lost.
  auto [next, cmd] = input_.Update(msg);
  input_ = std::move(next);
  return cmd;
}

int CountForStore(long long count) {
  // Clamped while still long long, since narrowing first would already have changed the value:
  // with a 32-bit int, 3000000000 becomes 2147483647.
  return static_cast<int>(std::clamp<long long>(count, INT_MIN, INT_MAX));
}

}  // namespace ondra::wizard
