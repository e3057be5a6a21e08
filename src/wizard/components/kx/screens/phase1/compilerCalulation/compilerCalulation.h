#pragma once

// The compiler calculation, for a user unsure how many compilers to add:
// three estimates (managed nodes, CPU cores per compiler, minutes between
// agent runs) give a recommended count, shown as the user types.

#include <string>
#include <utility>

#include "tui/tea.h"
#include "wizard/common/data_store.h"
#include "wizard/utils/layout.h"
#include "wizard/utils/numberField.h"
#include "wizard/utils/screenChrome.h"

namespace ondra::wizard::screens::phase1::compilercalculation {

// recommendedCompilers: Q = nodes × 10 ÷ (cores × interval × 60), cut
// toward zero and at least 1, then raised by 30 % (rounded down). -1 when
// cores or interval is 0, or when a step leaves the signed 64-bit range.
// Negative estimates go through the same arithmetic; a quotient of 0 or
// less becomes 1.
long long recommendedCompilers(long long nodes, long long cores, long long interval);

class Model {
 public:
  Model();

  // Asks for the step numbers and the full-help flag, and starts the
  // focused field's cursor. The fields are not refilled from stored data.
  tui::Cmd Init();
  // "down" and "up" move the focus through the fields in a ring. Every
  // message (but a key that only closes the help page) then goes to the
  // focused field, and the recommendation follows the fields. "enter" with
  // no recommendation shows the error line instead of moving.
  std::pair<Model, tui::Cmd> Update(const tui::Msg& msg) const;
  std::string View() const;
  std::string View(ScreenSize size) const;

  // "p1_suggested_compiler_count" (the recommendation, -1 included; see
  // CountForStore) and the full-help flag.
  DataStore dataToSave() const;

  NumberField nodesCount;
  NumberField cpuCores;
  NumberField agentInterval;
  long long suggestedCompilerCount = -1;
  bool validation = false;  // the error line shows
  ScreenChrome chrome;

 private:
  NumberField& focused();
  // Moves the focus by step (1 down, -1 up) around the three fields.
  tui::Cmd moveFocus(int step);
  std::string body() const;

  int focus_ = 0;  // 0 nodes, 1 cores, 2 interval
};

Model NewModel();

}  // namespace ondra::wizard::screens::phase1::compilercalculation
