#pragma once

// Before the conversion runs: what it will change in this installation, in
// a scrolling box, and a field in which the user types CONVERT to go on.
// "tab" moves between the box (the keys scroll it) and the field (the keys
// type into it).

#include <string>
#include <utility>

#include "tui/tea.h"
#include "tui/widgets/textinput.h"
#include "tui/widgets/viewport.h"
#include "wizard/common/data_store.h"
#include "wizard/utils/layout.h"
#include "wizard/utils/screenChrome.h"

namespace ondra::wizard::screens::upgrade::confirmConvert {

// The changes for the hosts discovery saved: the primary's certificate
// extensions and the node groups always; each other host's extensions and
// the compilers' grouping when the installation has them.
std::string ChangesSummary(const DataStore& data);

struct Validation {
  bool confirmComplete = true;  // the last "enter" found CONVERT
};

class Model {
 public:
  Model();

  // Asks for the hosts, disaster recovery and the chrome's keys, and starts
  // the cursor's blinking.
  tui::Cmd Init();
  // The size lays out the box for the scroll keys: the terminal's unless
  // given.
  std::pair<Model, tui::Cmd> Update(const tui::Msg& msg) const;
  std::pair<Model, tui::Cmd> Update(const tui::Msg& msg, ScreenSize size) const;
  std::string View() const;
  std::string View(ScreenSize size) const;

  // The box as it is drawn at this size, scrolled where the user left it.
  tui::widgets::Viewport Box(ScreenSize size) const;

  ScreenChrome chrome;
  tui::widgets::TextInput confirmText;
  std::string changesSummary;
  Validation validation;

 private:
  tui::Cmd onKey(const tui::KeyMsg& key, ScreenSize size);
  tui::Cmd toField(const tui::Msg& msg);

  int offset_ = 0;  // lines of the box scrolled past
};

Model NewModel();

}  // namespace ondra::wizard::screens::upgrade::confirmConvert
