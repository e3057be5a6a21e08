#pragma once

// The primary server replica's fully qualified host name, checked on "enter" and
// saved as "replica_host"; "ctrl+e" saves the field before the exit warning.

#include "wizard/utils/textFieldScreen.h"

namespace ondra::wizard::screens::primaryReplica {

class Model : public TextFieldModel<Model> {
 public:
  Model();
};

Model NewModel();

}  // namespace ondra::wizard::screens::primaryReplica
