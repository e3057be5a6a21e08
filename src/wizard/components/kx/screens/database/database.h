#pragma once

// The database server's fully qualified host name, checked on "enter" and
// saved as "primary_postgresql_host"; "ctrl+e" saves the field before the exit warning.

#include "wizard/utils/textFieldScreen.h"

namespace ondra::wizard::screens::database {

class Model : public TextFieldModel<Model> {
 public:
  Model();
};

Model NewModel();

}  // namespace ondra::wizard::screens::database
