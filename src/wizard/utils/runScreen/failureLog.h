#pragma once

// The log a failure page shows: a finished run's lines, cleaned of what
// could drive the terminal, rendered as Markdown with the lines kept as they
// are, in a bordered window that opens at the end (where the failure is) and
// scrolls. The window takes whatever size its page gives it, and the lines
// are wrapped again whenever its inside width changes.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "tui/tea.h"
#include "wizard/utils/runScreen/logView.h"
#include "wizard/utils/runScreen/runLog.h"

namespace ondra::wizard::runkit {

class FailureLog {
 public:
  FailureLog() = default;
  // Nothing is wrapped before the first Resize.
  explicit FailureLog(const std::vector<std::string>& lines);

  // The window's outer size, border included. A window at the end of the
  // log still shows the end afterwards.
  void Resize(int width, int height);
  // False for a key that is not a scroll key.
  bool Scroll(const tui::KeyMsg& key);
  // The window drawn at this outer size, the lines wrapped for it.
  std::string View(int width, int height) const;

  // The lines as wrapped for the last Resize.
  const LineLog& Content() const { return content_; }
  std::size_t Offset() const { return viewport_.Offset(); }

 private:
  // The cleaned lines joined, shared by the copies a screen value makes.
  std::shared_ptr<const std::string> text_;
  LineLog content_;
  int wrapWidth_ = -1;
  LogView viewport_;
};

}  // namespace ondra::wizard::runkit
