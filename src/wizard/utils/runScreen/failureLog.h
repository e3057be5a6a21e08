#pragma once

// The log a failure screen shows: a finished run's lines, cleaned of what
// could drive the terminal, rendered once as Markdown with the lines kept
// as they are, in a bordered window that opens at the end (where the
// failure is) and scrolls.

#include <string>
#include <string_view>
#include <vector>

#include "tui/tea.h"
#include "wizard/utils/layout.h"
#include "wizard/utils/runScreen/logView.h"
#include "wizard/utils/runScreen/runLog.h"
#include "wizard/utils/screenChrome.h"

namespace ondra::wizard::runkit {

class FailureLog {
 public:
  FailureLog() = default;
  // Rendered for the screen's size at making, wrapped to the inside of the
  // window; the window is the width less 3 by the height less marginRows.
  FailureLog(const std::vector<std::string>& lines, ScreenSize size, int marginRows = 17);

  void Resize(ScreenSize size);
  // False for a key that is not a scroll key.
  bool Scroll(const tui::KeyMsg& key);
  // The window drawn for a frame of this size.
  std::string View(ScreenSize size) const;

  const LineLog& Content() const { return content_; }
  std::size_t Offset() const { return viewport_.Offset(); }

 private:
  LineLog content_;
  LogView viewport_;
  int marginRows_ = 17;
};

// The keys every failure page shares, after its own retry key: "ctrl+e"
// opens the exit warning, a flip of the full help is saved, any other key
// scrolls the log.
tui::Cmd FailurePageKey(ScreenChrome& chrome, FailureLog& log, const tui::KeyMsg& key);

// The text under a failure page's log, wrapped to width: what to do
// (details), the log file and the parameters file each on its line format
// ("{}" for the path), and where the record went when the data folder
// refused it.
std::string FailurePageTail(std::string_view details, std::string_view logLine,
                            const std::string& logPath, std::string_view paramsLine,
                            const std::string& paramsPath, const std::string& recordProblem,
                            int width);

}  // namespace ondra::wizard::runkit
