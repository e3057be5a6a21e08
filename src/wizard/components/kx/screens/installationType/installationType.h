#pragma once

// The welcome screen: install, upgrade, or (when an earlier session can be
// found) pick one to resume. Install and upgrade select their workflow; the
// "Load" row opens the session list over this screen.

#include <string>
#include <utility>
#include <vector>

#include "tui/tea.h"
#include "wizard/common/data_store.h"
#include "wizard/utils/choiceScreen.h"
#include "wizard/utils/screenChrome.h"

namespace ondra::wizard::screens::installationType {

// The rows: "Install", "Upgrade", and "Load" when canLoad.
std::vector<std::string> Rows(bool canLoad);

// CanLoadPreviousSession: the last session file or at least one run record
// exists in the working directory. An unreadable records folder counts as
// holding none, so the row is not offered for a list that cannot be shown.
bool CanLoadPreviousSession();

class Model {
 public:
  explicit Model(bool canLoad);

  // Asks for the full-help flag and the row chosen last time.
  tui::Cmd Init();
  std::pair<Model, tui::Cmd> Update(const tui::Msg& msg) const;
  std::string View() const;

  // The highlighted row as "installType" and the full-help flag.
  DataStore dataToSave() const;

  ChoiceCursor cursor;
  ScreenChrome chrome;

 private:
  tui::Cmd onEnter() const;
  std::string body() const;
};

// NewModel looks in the working directory for sessions to offer.
Model NewModel();

}  // namespace ondra::wizard::screens::installationType
