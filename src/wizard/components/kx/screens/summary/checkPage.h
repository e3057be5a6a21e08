#pragma once

// The review's check page: the pre-flight check run on the answers given,
// its result on a page of its own that any key leaves.

#include <optional>
#include <string>
#include <string_view>

#include "tui/tea.h"
#include "tui/widgets/spinner.h"
#include "wizard/common/data_store.h"
#include "wizard/preflight/preflight.h"
#include "wizard/utils/layout.h"

namespace ondra::wizard::screens::summary {

// The result of one run of the check, for the run that asked.
struct CheckDoneMsg {
  int run = 0;
  preflight::Report report;
};

// CheckRequest is the check of a review's answers: the parameters the run
// would receive, the keys its plan ("install" or "upgrade") needs, the SSH
// user and key file.
preflight::Request CheckRequest(const DataStore& answers, std::string_view path);

class CheckPage {
 public:
  // Start shows the page and runs the check off the screen's loop.
  tui::Cmd Start(preflight::Request request);
  // Update takes the check's result and the spinner's ticks; while the page
  // shows, any key hides it. True when the message was the page's.
  bool Update(const tui::Msg& msg, tui::Cmd& cmd);

  bool Shown() const { return shown_; }
  std::string View(std::string_view title, ScreenSize size) const;

 private:
  bool shown_ = false;
  int run_ = 0;
  std::optional<preflight::Report> report_;
  tui::widgets::Spinner spinner_{tui::widgets::SpinnerOptions{tui::widgets::DotSpinner(), {}}};
};

}  // namespace ondra::wizard::screens::summary
