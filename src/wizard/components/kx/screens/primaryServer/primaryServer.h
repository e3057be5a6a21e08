#pragma once

// The primary server's fully qualified host name, checked on "enter" and
// saved as "primary_host". Unlike the other host screens, "ctrl+e" leaves
// without saving the field, and the body keeps its lines as they are (a long
// name scrolls sideways in its field) and ends with a line break.

#include "wizard/utils/textFieldScreen.h"

namespace ondra::wizard::screens::primaryServer {

class Model : public TextFieldModel<Model> {
 public:
  Model();
};

Model NewModel();

}  // namespace ondra::wizard::screens::primaryServer
