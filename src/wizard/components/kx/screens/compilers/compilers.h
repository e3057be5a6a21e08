#pragma once

// The compiler hosts: one name per line, at least one of them. The intro
// quotes the compiler count planned earlier, when there is one.

#include <string>
#include <utility>

#include "tui/tea.h"
#include "wizard/common/data_store.h"
#include "wizard/utils/hostListScreen.h"
#include "wizard/utils/layout.h"

namespace ondra::wizard::screens::compilers {

class Model {
 public:
  Model();

  // Asks for the saved names, the planned and the recommended compiler
  // counts and the chrome's keys; starts the cursor.
  tui::Cmd Init();
  // "ctrl+n" saves the names and moves on when every line is a valid name
  // and there is at least one; else it lists the invalid lines, and asks
  // for a valid name when there is none.
  std::pair<Model, tui::Cmd> Update(const tui::Msg& msg) const;
  std::string View() const;
  std::string View(ScreenSize size) const;

  // "compiler_hosts" (the non-empty lines as typed) and the full-help flag.
  DataStore dataToSave() const;

  HostListScreen screen;
  // The count the intro quotes: the recommended one when stored, else the
  // planned one; 0 or less shows the optional intro.
  int compilerCount = 0;
  // The error line asking for at least one valid name shows; once on, it
  // stays until the screen is left.
  bool validation = false;

 private:
  std::string intro() const;
};

Model NewModel();

}  // namespace ondra::wizard::screens::compilers
