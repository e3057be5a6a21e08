#pragma once

// The alternative DNS names of the primary server: the names its
// certificate must also answer to, one per line, possibly none.

#include <string>
#include <utility>

#include "tui/tea.h"
#include "wizard/common/data_store.h"
#include "wizard/utils/hostListScreen.h"
#include "wizard/utils/layout.h"

namespace ondra::wizard::screens::altdns {

class Model {
 public:
  Model();

  // Asks for the saved names and the chrome's keys; starts the cursor.
  tui::Cmd Init();
  // "ctrl+n" saves the names and moves on when every line is a valid name,
  // else lists the invalid lines.
  std::pair<Model, tui::Cmd> Update(const tui::Msg& msg) const;
  std::string View() const;
  std::string View(ScreenSize size) const;

  // "dns_alt_names" (the non-empty lines as typed, maybe none) and the
  // full-help flag.
  DataStore dataToSave() const;

  HostListScreen screen;
};

Model NewModel();

}  // namespace ondra::wizard::screens::altdns
