#pragma once

// Discovery found an installation the deployment module does not manage
// yet: the screen lists its components and asks whether to look at the
// conversion (the next screen) or to leave the program.

#include <string>
#include <utility>

#include "tui/tea.h"
#include "wizard/common/data_store.h"
#include "wizard/utils/choiceScreen.h"
#include "wizard/utils/layout.h"
#include "wizard/utils/screenChrome.h"

namespace ondra::wizard::screens::upgrade::conversionRequired {

// The components discovery saved, one line each: the primary server always
// (even unnamed), the replica, compilers and database hosts when there are
// any.
std::string CurrentInfo(const DataStore& data);

class Model {
 public:
  Model();

  // Asks for the hosts and the chrome's keys.
  tui::Cmd Init();
  std::pair<Model, tui::Cmd> Update(const tui::Msg& msg) const;
  std::string View() const;
  std::string View(ScreenSize size) const;

  ChoiceCursor cursor;
  ScreenChrome chrome;
  std::string currentInfo;

 private:
  tui::Cmd onKey(const tui::KeyMsg& key);
};

Model NewModel();

}  // namespace ondra::wizard::screens::upgrade::conversionRequired
