#pragma once

// After a failed run: start the workflow again, either from its first
// screen with the answers dropped, or at the release screen with every
// answer kept.

#include <string>
#include <utility>

#include "tui/tea.h"
#include "wizard/components/kx/screens/installRetry/texts.h"
#include "wizard/utils/choiceScreen.h"
#include "wizard/utils/layout.h"
#include "wizard/utils/screenChrome.h"

namespace ondra::wizard::screens::installRetry {

class Model {
 public:
  // path: "upgrade" for an upgrade; anything else is an installation.
  explicit Model(const std::string& path);

  // Clears the screen and asks for the full-help flag.
  tui::Cmd Init();
  std::pair<Model, tui::Cmd> Update(const tui::Msg& msg) const;
  std::string View() const;
  std::string View(ScreenSize size) const;

  ChoiceCursor cursor;
  std::string path;
  ScreenChrome chrome;

 private:
  tui::Cmd onEnter() const;
  const Texts& texts() const;
};

Model NewModel(const std::string& path);

}  // namespace ondra::wizard::screens::installRetry
