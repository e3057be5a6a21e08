#pragma once

// The SSH user name, checked as a Linux user name on "enter" and saved as
// "sshUser". Serves both workflows; it has no help page.

#include <string>

#include "wizard/utils/textFieldScreen.h"

namespace ondra::wizard::screens::sshUser {

class Model : public TextFieldModel<Model> {
 public:
  // mode is the workflow path, "install" or "upgrade".
  explicit Model(const std::string& mode);

  std::string path;        // the workflow path
  std::string headerPath;  // its header word, at the start of the title
};

Model NewModel(const std::string& mode);

}  // namespace ondra::wizard::screens::sshUser
