#pragma once

// Whether the user knows how many compilers to add. Yes takes the count in
// a field below the rows; unsure leads to the compiler calculation, which
// recommends one. Shown from 2,000 managed nodes.

#include <string>
#include <utility>

#include "tui/tea.h"
#include "wizard/common/data_store.h"
#include "wizard/utils/choiceScreen.h"
#include "wizard/utils/layout.h"
#include "wizard/utils/numberField.h"

namespace ondra::wizard::screens::phase1::compilers {

class Model {
 public:
  Model();

  // Asks for the stored count and row and the chrome's keys, and starts the
  // count field's cursor.
  tui::Cmd Init();
  // While the first row is highlighted every message but "enter" (and a
  // key that only closes the help page) also goes to the count field.
  // "enter" on that row with a count below 1 shows the error line instead
  // of moving.
  std::pair<Model, tui::Cmd> Update(const tui::Msg& msg) const;
  std::string View() const;
  std::string View(ScreenSize size) const;

  // "p1_compiler_count" (the field as a whole number, whichever row is
  // highlighted; see CountForStore), "compilerCalculation" (the unsure row
  // highlighted) and the full-help flag.
  DataStore dataToSave() const;

  bool countWanted() const { return multiChoice.cursor.position == 0; }

  ChoiceScreen multiChoice;
  NumberField compilerCount;
  bool validation = false;  // the count error line shows
};

Model NewModel();

}  // namespace ondra::wizard::screens::phase1::compilers
