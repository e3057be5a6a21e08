#pragma once

// The release choice: which product release to install, or to upgrade to.
// Built once per workflow with its mode ("install" or "upgrade"), which
// decides the texts and the key the choice is saved under. In upgrade mode
// neither the installed release nor an older one can be chosen.

#include <string>
#include <utility>
#include <vector>

#include "tui/tea.h"
#include "wizard/common/data_store.h"
#include "wizard/components/kx/screens/version/releases.h"
#include "wizard/utils/choiceScreen.h"
#include "wizard/utils/layout.h"
#include "wizard/utils/screenChrome.h"

namespace ondra::wizard::screens::version {

class Model {
 public:
  Model(std::string mode, std::vector<Release> releases);

  // Asks for the saved choice, the installed release, the planning answers
  // that decide where "ctrl+b" leads, and the chrome's keys.
  tui::Cmd Init();
  std::pair<Model, tui::Cmd> Update(const tui::Msg& msg) const;
  std::string View() const;
  std::string View(ScreenSize size) const;

  // The highlighted release under "version" (install) or "upgrade_version"
  // (upgrade), and the full-help flag.
  DataStore dataToSave() const;

  // The key the choice is saved under in this mode.
  const char* AnswerKey() const;

  ChoiceCursor cursor;  // over the release names
  std::vector<Release> releases;
  ScreenChrome chrome;
  std::string path;        // "install" or "upgrade"
  std::string headerPath;  // "Install" or "Upgrade"
  // False once the user chose the installed release in upgrade mode.
  bool validation = true;
  // The user chose a release older than the installed one in upgrade mode.
  bool downgrade = false;
  std::string currentInstalledVersion;
  bool isTrialSet = false;
  bool isTrial = false;
  bool compilersAdded = false;

 private:
  void receive(const DataStore& values);
  tui::Cmd onEnter();
  tui::Cmd onBack() const;
  std::string body(int width) const;
};

// NewModel builds the screen for mode "install" or "upgrade" over the
// embedded release list, or over the built-in fallback list when fallback is
// true. A release list that does not decode ends the process (fatal log
// line): it is a fault of the build.
Model NewModel(const std::string& mode, bool fallback);

}  // namespace ondra::wizard::screens::version
