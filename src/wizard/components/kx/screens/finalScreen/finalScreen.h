#pragma once

// The last screen of a successful installation or upgrade, opened over the
// success screen: "ctrl+e" ends the wizard, "ctrl+b" goes back to the
// success screen.

#include <string>
#include <utility>

#include "tui/tea.h"

namespace ondra::wizard::screens::finalScreen {

class Model {
 public:
  explicit Model(std::string titleText) : titleText(std::move(titleText)) {}

  tui::Cmd Init() { return {}; }
  std::pair<Model, tui::Cmd> Update(const tui::Msg& msg) const;
  // The title shows full progress: the run is over.
  std::string View() const;

  std::string titleText;
};

// titleText: "Install - Review and install" or "Upgrade - Review and upgrade".
Model NewModel(std::string titleText);

}  // namespace ondra::wizard::screens::finalScreen
