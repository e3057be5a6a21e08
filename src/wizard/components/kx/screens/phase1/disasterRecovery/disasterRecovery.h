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

// dataToSave gives "disaster_recovery_enabled" (the yes row highlighted) and the full-help
// flag.
class Model : public ChoiceModel<Model> {
 public:
  Model();
};

Model NewModel();

}  // namespace ondra::wizard::screens::phase1::disasterRecovery
