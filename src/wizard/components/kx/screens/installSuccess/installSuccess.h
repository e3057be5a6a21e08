#pragma once

// The end of a successful installation: where the log and the parameters
// (with the console's temporary password) are, and the console's address.
// "enter" opens the final screen over it.

#include <string>
#include <utility>

#include "tui/tea.h"
#include "wizard/utils/layout.h"

namespace ondra::wizard::screens::installSuccess {

class Model {
 public:
  Model(std::string logPath, std::string paramsPath, std::string primaryHost, int step, int total,
        std::string recordProblem);

  tui::Cmd Init() { return {}; }
  std::pair<Model, tui::Cmd> Update(const tui::Msg& msg) const;
  std::string View() const;
  std::string View(ScreenSize size) const;

  std::string logFilePath;
  std::string paramsFilePath;
  std::string primaryHostname;
  int StepNumber = 0;
  int TotalSteps = 0;
  // Why the record is not under "data/" (empty when it is): paramsFilePath
  // then names where it went instead, or is empty when it went nowhere.
  std::string recordProblem;
};

Model NewModel(std::string logPath, std::string paramsPath, std::string primaryHost, int step,
               int total, std::string recordProblem = {});

}  // namespace ondra::wizard::screens::installSuccess
