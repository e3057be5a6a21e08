#pragma once

// The end of a failed upgrade: the run's whole log to scroll through, where
// the log and the parameters are, and a way to retry ("ctrl+r").

#include <string>
#include <utility>
#include <vector>

#include "tui/tea.h"
#include "wizard/utils/layout.h"
#include "wizard/utils/runScreen/failureLog.h"
#include "wizard/utils/screenChrome.h"

namespace ondra::wizard::screens::upgrade::upgradeFail {

class Model {
 public:
  // The log is cleaned of what could drive the terminal and rendered once,
  // for the screen's size at making.
  Model(std::vector<std::string> log, std::string logPath, std::string paramsPath,
        std::string stepText, std::string totalText, std::string recordProblem, ScreenSize size);

  // Clears the screen and asks for the full-help flag.
  tui::Cmd Init();
  std::pair<Model, tui::Cmd> Update(const tui::Msg& msg) const;
  std::string View() const;
  std::string View(ScreenSize size) const;

  ScreenChrome chrome;
  runkit::FailureLog logContent;
  std::string logFilePath;
  std::string paramsFilePath;
  // Kept for the record of where the run stood; the title shows the run
  // as interrupted instead.
  std::string StepNumber;
  std::string TotalSteps;
  // Why the record is not under "data/" (empty when it is).
  std::string recordProblem;
};

Model NewModel(std::vector<std::string> fullLog, std::string logPath, std::string paramsPath,
               std::string stepText, std::string totalText, std::string recordProblem = {});

}  // namespace ondra::wizard::screens::upgrade::upgradeFail
