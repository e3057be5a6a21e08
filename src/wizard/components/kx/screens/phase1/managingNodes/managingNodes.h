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

// dataToSave gives "managedNodesOption" (the label), "managed_node_count" (the band's count
// as decimal text) and the full-help flag.
class Model : public ChoiceModel<Model> {
 public:
  Model();
};

Model NewModel();

}  // namespace ondra::wizard::screens::phase1::managingNodes
