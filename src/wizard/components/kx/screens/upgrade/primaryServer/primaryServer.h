#pragma once

// The first question of an upgrade: the primary server of the installation
// to upgrade, checked as a fully qualified host name on "enter" and saved as
// "primary_host". "ctrl+b" and "ctrl+e" save it unchecked. The body keeps
// its lines as they are (a long name scrolls sideways in its field).

#include "wizard/utils/textFieldScreen.h"

namespace ondra::wizard::screens::upgrade::primaryServer {

class Model : public TextFieldModel<Model> {
 public:
  Model();
};

Model NewModel();

}  // namespace ondra::wizard::screens::upgrade::primaryServer
