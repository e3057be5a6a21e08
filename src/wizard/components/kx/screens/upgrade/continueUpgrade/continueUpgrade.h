#pragma once

// After a successful conversion: go on to the upgrade (the release screen
// next) or leave the program. The conversion is done, so there is no way
// back to it.

#include <string>
#include <utility>

#include "tui/tea.h"
#include "wizard/utils/choiceScreen.h"
#include "wizard/utils/layout.h"
#include "wizard/utils/screenChrome.h"

namespace ondra::wizard::screens::upgrade::continueUpgrade {

class Model {
 public:
  Model();

  // Asks for the chrome's keys.
  tui::Cmd Init();
  std::pair<Model, tui::Cmd> Update(const tui::Msg& msg) const;
  std::string View() const;
  std::string View(ScreenSize size) const;

  ChoiceCursor cursor;
  ScreenChrome chrome;
};

Model NewModel();

}  // namespace ondra::wizard::screens::upgrade::continueUpgrade
