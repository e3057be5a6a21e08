#pragma once

// The end of a successful upgrade: where the log and the parameters are,
// and the console's address. An upgrade from before the release that made
// Git host key verification a requirement to that release or later points
// to the warning page ("ctrl+w"), which opens whatever the releases.
// "enter" opens the final screen over it.

#include <string>
#include <utility>

#include "tui/tea.h"
#include "wizard/utils/layout.h"

namespace ondra::wizard::screens::upgrade::upgradeSuccess {

// CrossesHostKeyRelease tells whether an upgrade from installed to target
// goes from before 2023.4.0 to 2023.4.0 or later. Releases are compared as
// semantic versions; when either text is not one, the answer is false.
bool CrossesHostKeyRelease(const std::string& installed, const std::string& target);

class Model {
 public:
  Model(std::string logPath, std::string paramsPath, std::string primaryHost,
        std::string installedRelease, std::string targetRelease, std::string recordProblem);

  tui::Cmd Init() { return {}; }
  std::pair<Model, tui::Cmd> Update(const tui::Msg& msg) const;
  std::string View() const;
  std::string View(ScreenSize size) const;

  // The host key paragraph and its help entry are shown.
  bool ShowsHostKeyWarning() const;

  std::string logFilePath;
  std::string paramsFilePath;
  std::string primaryHostname;
  std::string currentVersion;
  std::string upgradeVersion;
  // Why the record is not under "data/" (empty when it is): paramsFilePath
  // then names where it went instead, or is empty when it went nowhere.
  std::string recordProblem;
};

Model NewModel(std::string logPath, std::string paramsPath, std::string primaryHost,
               std::string currentVersion, std::string upgradeVersion,
               std::string recordProblem = {});

}  // namespace ondra::wizard::screens::upgrade::upgradeSuccess
