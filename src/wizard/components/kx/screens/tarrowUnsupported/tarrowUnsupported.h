#pragma once

// Stands in the tool-installation step until Ondra can install Tarrow
// itself: the review screen already refuses to start a run with an
// unsupported Tarrow, so this shows only when the tool changed between that
// check and the step's own. It says so in one line and offers only the way
// back to the review screen, or out.

#include <string>
#include <utility>

#include "tui/tea.h"
#include "wizard/utils/screenChrome.h"

namespace ondra::wizard::screens::tarrowUnsupported {

class Model {
 public:
  explicit Model(std::string path);

  tui::Cmd Init();
  std::pair<Model, tui::Cmd> Update(const tui::Msg& msg) const;
  std::string View() const;

  std::string path;
  ScreenChrome chrome;
};

// path: "install" or "upgrade".
Model NewModel(const std::string& path);

}  // namespace ondra::wizard::screens::tarrowUnsupported
