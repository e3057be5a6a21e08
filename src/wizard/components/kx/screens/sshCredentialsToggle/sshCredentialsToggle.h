#pragma once

// Whether the hosts need SSH authentication: the answer, saved as the
// boolean "sshCredentialsRequired", decides whether the user and
// credentials screens follow. Serves both workflows; no help page.

#include <string>
#include <utility>

#include "tui/tea.h"
#include "wizard/common/data_store.h"
#include "wizard/utils/choiceScreen.h"
#include "wizard/utils/layout.h"

namespace ondra::wizard::screens::sshCredentialsToggle {

class Model {
 public:
  // mode is the workflow path, "install" or "upgrade".
  explicit Model(const std::string& mode);

  tui::Cmd Init();
  std::pair<Model, tui::Cmd> Update(const tui::Msg& msg) const;
  std::string View() const;
  std::string View(ScreenSize size) const;

  // "sshCredentialsRequired" (the first row highlighted) and the full-help
  // flag.
  DataStore dataToSave() const;

  ChoiceScreen screen;
  std::string path;        // the workflow path
  std::string headerPath;  // its header word, at the start of the title
};

Model NewModel(const std::string& mode);

}  // namespace ondra::wizard::screens::sshCredentialsToggle
