#pragma once

// The page a successful upgrade points to: since KX 2023.4 the code
// management tools verify the SSH host keys of Git servers, and what to set
// so that they keep working. "esc", "enter" and "ctrl+b" return to the
// success screen.

#include <string>
#include <utility>

#include "tui/markdown/markdown.h"
#include "tui/tea.h"
#include "wizard/utils/layout.h"

namespace ondra::wizard::screens::upgrade::fennikWarning {

class Model {
 public:
  explicit Model(ScreenSize size);

  // Asks for the full-help flag and the step numbers, and clears the
  // screen.
  tui::Cmd Init();
  std::pair<Model, tui::Cmd> Update(const tui::Msg& msg) const;
  std::string View() const;
  std::string View(ScreenSize size) const;

  // Kept as decimal text; the page shows no progress.
  std::string StepNumber;
  std::string TotalSteps;
  // Wraps at the width the page was last sized for.
  tui::markdown::Renderer renderer;
};

Model NewModel();

}  // namespace ondra::wizard::screens::upgrade::fennikWarning
