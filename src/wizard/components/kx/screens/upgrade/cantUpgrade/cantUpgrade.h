#pragma once

// The end of an upgrade that cannot go on: no release this program carries
// is newer than the installed one. It lists the releases, points to a newer
// Ondra, and shows the discovered installation on "ctrl+d". There is no way
// forward or back: the user leaves through the exit warning.

#include <string>
#include <utility>
#include <vector>

#include "tui/tea.h"
#include "wizard/components/kx/screens/upgrade/eligibility.h"
#include "wizard/components/kx/screens/version/releases.h"
#include "wizard/utils/layout.h"
#include "wizard/utils/screenChrome.h"

namespace ondra::wizard::screens::upgrade::cantUpgrade {

class Model {
 public:
  Model(details installed, std::vector<version::Release> releases);

  // Clears the screen and asks for the full-help flag and "config".
  tui::Cmd Init();
  std::pair<Model, tui::Cmd> Update(const tui::Msg& msg) const;
  std::string View() const;
  std::string View(ScreenSize size) const;

  details currentInstallInfo;
  // Only its full-help flag is used: the help line is fixed.
  ScreenChrome chrome;
  std::string ondraVersion;  // "config" → "ondra_version"
  bool detailsDisplayed = false;
  std::vector<version::Release> versions;

 private:
  // The main page in one of its forms, from 0 (as it reads on a terminal of
  // room enough) to 3 (no blank line, the releases on one line).
  std::string mainPage(int width, int tightness) const;
  std::string detailsPage() const;
};

Model NewModel(details installed, std::vector<version::Release> releases);

}  // namespace ondra::wizard::screens::upgrade::cantUpgrade
