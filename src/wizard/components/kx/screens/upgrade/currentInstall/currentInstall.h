#pragma once

// What discovery found, for an installation that needs no conversion: the
// installed release and the hosts, in a scrollable window. "enter" goes on to
// the release choice; "ctrl+b" returns to the SSH access of the upgrade.

#include <string>
#include <utility>

#include "tui/tea.h"
#include "wizard/common/data_store.h"
#include "wizard/utils/layout.h"
#include "wizard/utils/runScreen/logView.h"
#include "wizard/utils/runScreen/runLog.h"
#include "wizard/utils/screenChrome.h"

namespace ondra::wizard::screens::upgrade::currentInstall {

// SummaryText is the installation as the screen lists it, one line per
// entry: the version and the primary whenever they are text, the other
// hosts only when there are any.
std::string SummaryText(const DataStore& values);

class Model {
 public:
  explicit Model(ScreenSize size = CurrentScreenSize());

  // Asks for the discovered installation and the chrome's keys.
  tui::Cmd Init();
  std::pair<Model, tui::Cmd> Update(const tui::Msg& msg) const;
  std::string View() const;
  std::string View(ScreenSize size) const;

  std::string currentInfo;  // the summary as Markdown
  ScreenChrome chrome;

 private:
  void render(int width);

  runkit::LineLog rendered_;  // currentInfo rendered for the window's width
  runkit::LogView viewport_;
};

Model NewModel();

}  // namespace ondra::wizard::screens::upgrade::currentInstall
