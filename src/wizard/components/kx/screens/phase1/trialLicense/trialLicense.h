#pragma once

// The goal of the installation: a trial of at most 10 managed nodes, which
// reduces the plan to one primary server and skips every sizing question,
// or production use under a licence.

#include <string>
#include <utility>

#include "tui/tea.h"
#include "wizard/common/data_store.h"
#include "wizard/utils/choiceScreen.h"
#include "wizard/utils/layout.h"

namespace ondra::wizard::screens::phase1::trialLicense {

// dataToSave gives "is_trial" (the trial row highlighted), "managed_node_count" ("10" for
// the trial, empty for production use, which the managed-nodes screen
// fills in next) and the full-help flag.
class Model : public ChoiceModel<Model> {
 public:
  Model();
};

Model NewModel();

}  // namespace ondra::wizard::screens::phase1::trialLicense
