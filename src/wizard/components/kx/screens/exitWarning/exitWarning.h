#pragma once

// The exit warning, laid over any screen on "ctrl+e": stay (back to the
// screen below, which starts again with its stored answers) or leave (quit,
// which saves the session on the way out).

#include <string>
#include <vector>

#include "tui/tea.h"
#include "wizard/utils/choiceScreen.h"

namespace ondra::wizard::screens::exitWarning {

inline constexpr const char* kStay = "No, I want to stay";
inline constexpr const char* kLeave = "Yes, I want to leave Ondra";

// The rows the main model opens the warning with: stay first, then leave.
std::vector<std::string> DefaultChoices();

class Model {
 public:
  // The first row stays, any other row leaves; with no rows "enter" stays,
  // so a badly built warning can never end the program by itself.
  explicit Model(std::vector<std::string> choices);

  // Clears the terminal, so nothing of the screen below shows through.
  tui::Cmd Init();
  std::pair<Model, tui::Cmd> Update(const tui::Msg& msg) const;
  std::string View() const;

  ChoiceCursor cursor;
};

Model NewModel(std::vector<std::string> choices = DefaultChoices());

}  // namespace ondra::wizard::screens::exitWarning
