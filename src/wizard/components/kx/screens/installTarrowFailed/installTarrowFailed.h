#pragma once

// The end of a Tarrow installation that did not work: the installation's
// log to scroll through, where its log file is, and "ctrl+r" to start the
// workflow again from its first screen.

#include <string>
#include <utility>
#include <vector>

#include "tui/tea.h"
#include "wizard/utils/layout.h"
#include "wizard/utils/runScreen/failureLog.h"
#include "wizard/utils/screenChrome.h"

namespace ondra::wizard::screens::installTarrowFailed {

class Model {
 public:
  // The log's lines are cleaned of what could drive the terminal and rendered
  // once, for the screen's size at making. path: "install" or "upgrade".
  Model(const std::vector<std::string>& lines, std::string logPath, const std::string& path,
        ScreenSize size);

  // Clears the screen and asks for the full-help flag.
  tui::Cmd Init();
  std::pair<Model, tui::Cmd> Update(const tui::Msg& msg) const;
  std::string View() const;
  std::string View(ScreenSize size) const;

  ScreenChrome chrome;
  // The log's window: opens at the end, where the failure is.
  runkit::FailureLog log;
  std::string logFilePath;
  std::string headerPath;
};

Model NewModel(const std::vector<std::string>& lines, std::string logPath, const std::string& path);

}  // namespace ondra::wizard::screens::installTarrowFailed
