#pragma once

// How many nodes the installation will manage, in three bands. The band
// decides what follows: from 2,000 nodes compilers are offered, from 20,000
// the database gets a server of its own.

#include <string>
#include <utility>

#include "tui/tea.h"
#include "wizard/common/data_store.h"
#include "wizard/utils/choiceScreen.h"
#include "wizard/utils/layout.h"

namespace ondra::wizard::screens::phase1::managingNodes {

class Model {
 public:
  Model();

  // Asks for the row chosen before and the chrome's keys.
  tui::Cmd Init();
  std::pair<Model, tui::Cmd> Update(const tui::Msg& msg) const;
  std::string View() const;
  std::string View(ScreenSize size) const;

  // "managedNodesOption" (the label), "managed_node_count" (the band's count
  // as decimal text) and the full-help flag.
  DataStore dataToSave() const;

  ChoiceScreen screen;
};

Model NewModel();

}  // namespace ondra::wizard::screens::phase1::managingNodes
