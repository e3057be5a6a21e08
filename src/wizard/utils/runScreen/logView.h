#pragma once

// A bordered, scrollable window over a LineLog, drawn from the lines it
// shows alone: a frame costs the same for a log of ten lines or of a
// million. It scrolls with the viewport widget's keys and can follow the
// newest line.

#include <cstddef>
#include <functional>
#include <string>

#include "tui/tea.h"
#include "tui/widgets/viewport.h"
#include "wizard/utils/runScreen/runLog.h"

namespace ondra::wizard::runkit {

class LogView {
 public:
  // A rounded border and two blanks of padding at the right, as the run
  // screens and the failure screens draw their logs.
  LogView();

  // Outer size, border and padding included.
  void Resize(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Lines inside the border and padding.
  int ContentWidth() const;
  int ContentHeight() const;

  std::size_t Offset() const { return offset_; }
  bool Following() const { return following_; }
  // Shows line row of total at the top (as near as the window allows),
  // and stops following the newest line.
  void ShowAt(std::size_t row, std::size_t total);
  // Shows the newest of total lines at the bottom, and keeps doing so at
  // any size until a scroll key moves away from the bottom.
  void Follow(std::size_t total);
  // Moves for a scroll key of the viewport widget (arrows, page keys,
  // home/end and their letter forms); false for any other key. Reaching the
  // bottom follows the newest line again.
  bool Scroll(const tui::KeyMsg& key, std::size_t total);

  // The visible lines of log, each drawn by draw (the line as it is when
  // none), cut or padded to the content width, inside the border, with the
  // kit's scroll bar beside it when the log is longer than the window.
  using DrawLine = std::function<std::string(std::string_view)>;
  std::string View(const LineLog& log, const DrawLine& draw = {}) const;

 private:
  std::size_t maxOffset(std::size_t total) const;

  tui::widgets::ViewportOptions options_;
  int width_ = 0;
  int height_ = 0;
  std::size_t offset_ = 0;
  bool following_ = false;
};

}  // namespace ondra::wizard::runkit
