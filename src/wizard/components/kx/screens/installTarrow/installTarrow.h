#pragma once

// The question screen shown when no supported Tarrow is installed: install
// it now (the progress screen follows), or install it by hand and carry on
// once it is there. Choosing the second row checks the tool again; a tool
// still missing or too old keeps the user here with a line saying which.

#include <string>
#include <utility>

#include "tui/tea.h"
#include "wizard/components/kx/screens/installTarrow/tarrowCheck.h"
#include "wizard/utils/choiceScreen.h"
#include "wizard/utils/layout.h"

namespace ondra::wizard::screens::installTarrow {

// The answer of the check started by "enter" on the second row.
struct tarrowCheckedMsg {
  TarrowFound found;
};

class Model {
 public:
  // path: "install" or "upgrade".
  Model(std::string path, VersionCheck check);

  // Asks for the full-help flag and the step numbers.
  tui::Cmd Init();
  std::pair<Model, tui::Cmd> Update(const tui::Msg& msg) const;
  std::string View() const;
  std::string View(ScreenSize size) const;

  ChoiceScreen screen;
  std::string path;
  std::string headerPath;
  // What the last check found; the warning shows only after one refused
  // the tool.
  bool tarrowSupported = false;
  std::string tarrowVersion;
  bool showWarning = false;
  // A check is running: another "enter" would start a second.
  bool checking = false;

 private:
  std::string warning() const;

  VersionCheck check_;
};

Model NewModel(const std::string& path, VersionCheck check = CheckInstalledTarrow);

}  // namespace ondra::wizard::screens::installTarrow
