#pragma once

// How the SSH user authenticates: a password, a key file picked in the
// directory browser that follows, or a key file path typed here. Serves both
// workflows.
//
// The password field echoes one asterisk per character; the password itself
// never appears in the view, nor in any error text.

#include <string>
#include <utility>

#include "tui/tea.h"
#include "tui/widgets/textinput.h"
#include "wizard/common/data_store.h"
#include "wizard/utils/choiceScreen.h"
#include "wizard/utils/layout.h"
#include "wizard/utils/screenChrome.h"

namespace ondra::wizard::screens::sshCredentials {

// The checks of the last "enter": true until one fails, and again once it
// passes.
struct Validation {
  bool password = true;
  bool sshKey = true;
};

// KeyFileUsable: the path names something that exists (links followed; a
// directory too). A relative path is taken from the working directory.
// What is there is then held to the pre-flight check's rule for key files.
bool KeyFileUsable(const std::string& path);

class Model {
 public:
  // mode is the workflow path, "install" or "upgrade".
  explicit Model(const std::string& mode);

  tui::Cmd Init();
  std::pair<Model, tui::Cmd> Update(const tui::Msg& msg) const;
  std::string View() const;
  std::string View(ScreenSize size) const;

  // "sshCredType" (the highlighted row), the password or the key path
  // (the other one empty), and the full-help flag.
  DataStore dataToSave() const;

  bool getIsPasswordSelected() const;
  bool getIsSSHKeyEnterSelected() const;

  ChoiceCursor cursor;
  ScreenChrome chrome;
  tui::widgets::TextInput password;      // focused while its row is highlighted
  tui::widgets::TextInput sshPathEnter;  // the typed key path, likewise
  std::string sshUser;                   // the stored user name, shown above the rows
  Validation validation;
  // What the pre-flight check says of the typed key file, when it calls it
  // an error (open to others, no private key, …); empty otherwise.
  std::string keyProblem;
  std::string path;        // the workflow path
  std::string headerPath;  // its header word, at the start of the title

 private:
  tui::Cmd onEnter();
  tui::Cmd saveThen(tui::Cmd move) const;
  tui::Cmd feedFields(const tui::Msg& msg);
  std::string body() const;
};

Model NewModel(const std::string& mode);

}  // namespace ondra::wizard::screens::sshCredentials
