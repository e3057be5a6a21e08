#pragma once

// The end of a discovery that found nothing usable: the run's whole log to
// scroll through, where the log file is, and a retry ("ctrl+r") that starts
// the upgrade again from its first question with the answers kept.

#include <string>
#include <utility>
#include <vector>

#include "tui/tea.h"
#include "wizard/utils/layout.h"
#include "wizard/utils/runScreen/failureLog.h"
#include "wizard/utils/screenChrome.h"

namespace ondra::wizard::screens::upgrade::installDetailsFail {

class Model {
 public:
  // The log is cleaned of what could drive the terminal and rendered once,
  // for the screen's size at making.
  Model(std::vector<std::string> fullLog, std::string logPath, ScreenSize size);

  // Asks for the full-help flag and the chrome's keys.
  tui::Cmd Init();
  std::pair<Model, tui::Cmd> Update(const tui::Msg& msg) const;
  std::string View() const;
  std::string View(ScreenSize size) const;

  ScreenChrome chrome;
  runkit::FailureLog log;
  std::string logFilePath;
};

Model NewModel(std::vector<std::string> fullLog, std::string logPath);

}  // namespace ondra::wizard::screens::upgrade::installDetailsFail
