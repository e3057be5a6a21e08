#pragma once

// The end of a failed conversion: the run's whole log to scroll through,
// where the log and the parameters are, and "ctrl+r" to go back to the
// conversion question and try again.

#include <string>
#include <utility>
#include <vector>

#include "tui/tea.h"
#include "wizard/utils/layout.h"
#include "wizard/utils/runScreen/failureLog.h"
#include "wizard/utils/screenChrome.h"

namespace ondra::wizard::screens::upgrade::convertFail {

class Model {
 public:
  // The log is cleaned of what could drive the terminal and rendered once,
  // for the screen's size at making. recordProblem says why the parameters
  // are not under "data/" (empty when they are).
  Model(std::vector<std::string> fullLog, std::string logPath, std::string paramsPath,
        std::string recordProblem, ScreenSize size);

  // Clears the screen and asks for the full-help flag.
  tui::Cmd Init();
  std::pair<Model, tui::Cmd> Update(const tui::Msg& msg) const;
  std::string View() const;
  std::string View(ScreenSize size) const;

  ScreenChrome chrome;
  runkit::FailureLog log;
  std::string logFilePath;
  std::string paramsFilePath;
  std::string recordProblem;
};

Model NewModel(std::vector<std::string> fullLog, std::string logPath, std::string paramsPath,
               std::string recordProblem = {});

}  // namespace ondra::wizard::screens::upgrade::convertFail
