#pragma once

// Whether the installation gets replicas to fail over to: one of the
// primary server and, with a database server of its own, one of that too.

#include <string>
#include <utility>

#include "tui/tea.h"
#include "wizard/common/data_store.h"
#include "wizard/utils/choiceScreen.h"
#include "wizard/utils/layout.h"

namespace ondra::wizard::screens::phase1::disasterRecovery {

class Model {
 public:
  Model();

  // Asks for "disaster_recovery_enabled" and the chrome's keys.
  tui::Cmd Init();
  std::pair<Model, tui::Cmd> Update(const tui::Msg& msg) const;
  std::string View() const;
  std::string View(ScreenSize size) const;

  // "disaster_recovery_enabled" (the yes row highlighted) and the full-help
  // flag.
  DataStore dataToSave() const;

  ChoiceScreen screen;
};

Model NewModel();

}  // namespace ondra::wizard::screens::phase1::disasterRecovery
