#pragma once

// The log a failure page shows: a finished run's lines, cleaned of what
// could drive the terminal, rendered as Markdown with the lines kept as they
// are, in a bordered window that scrolls. It opens at the first line that
// begins with "error" (letter case aside, after any frame or bullet
// characters), where the tool says what went wrong, and at the end when
// there is none. The window takes whatever size its page gives it, and the
// lines are wrapped again whenever its inside width changes; the line at
// the top stays at the top.

#include <cstddef>
#include <memory>
#include <optional>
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

  // Where each line of the log starts among the wrapped lines.
  struct Wrapping {
    LineLog rows;
    std::vector<std::size_t> firstRow;  // by line of the unwrapped rendering
    std::vector<std::size_t> lineOf;    // by wrapped row
  };

 private:
  Wrapping wrap(int width) const;
  // The window placed for a new wrapping: at the end when it follows it,
  // else with the line that was at its top at the top again.
  void place(LogView& view, const Wrapping& before, const Wrapping& after) const;
  // The cleaned lines joined, shared by the copies a screen value makes.
  std::shared_ptr<const std::string> text_;
  // The rendering's lines unwrapped (stripped of styles, for matching), and
  // the first of them that says "error".
  std::shared_ptr<const std::vector<std::string>> unwrapped_;
  std::optional<std::size_t> errorLine_;
  // The line the box keeps at its top through a resize until a scroll
  // key moves it: the error line it opened on (which the bottom of the
  // log may have kept below the top).
  std::optional<std::size_t> anchor_;
  LineLog content_;
  std::vector<std::size_t> firstRow_;
  std::vector<std::size_t> lineOf_;
  int wrapWidth_ = -1;
  LogView viewport_;
};

}  // namespace ondra::wizard::runkit
