#pragma once

// The review screen, the last before a run: the answers of the installation
// or the upgrade in a bordered, scrolling box, and ENTER to start; CTRL+T
// checks them first (checkPage.h).

#include <optional>
#include <string>
#include <utility>

#include "tui/tea.h"
#include "tui/widgets/viewport.h"
#include "wizard/common/data_store.h"
#include "wizard/components/kx/screens/summary/checkPage.h"
#include "wizard/utils/layout.h"
#include "wizard/utils/screenChrome.h"

namespace ondra::wizard::screens::summary {

class Model {
 public:
  explicit Model(std::string path);

  // Asks for every answer the summary shows and the chrome's keys.
  tui::Cmd Init();
  // The size lays out the box for the scroll keys: the terminal's unless
  // given.
  std::pair<Model, tui::Cmd> Update(const tui::Msg& msg) const;
  std::pair<Model, tui::Cmd> Update(const tui::Msg& msg, ScreenSize size) const;
  // The box is sized for the terminal on every drawing.
  std::string View() const;
  std::string View(ScreenSize size) const;

  // The box as it is drawn at this size, scrolled where the user left it.
  tui::widgets::Viewport Box(ScreenSize size) const;

  std::string path;        // "install" or "upgrade"
  std::string headerPath;  // "Install" or "Upgrade"
  std::string summary;     // the summary lines, before wrapping and rendering
  ScreenChrome chrome;

 private:
  std::string title() const;
  std::string body(ScreenSize size) const;

  int offset_ = 0;     // lines scrolled past
  DataStore answers_;  // as received, for the check
  CheckPage check_;
};

Model NewModel(const std::string& path);

}  // namespace ondra::wizard::screens::summary
