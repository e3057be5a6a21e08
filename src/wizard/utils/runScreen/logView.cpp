/*
 * Keeps a scroll position over a log and draws the rows of it that fit. The log's length comes in
 * with each call, so the position is either a fixed first row or "following", where the first row
 * is worked out anew from the current length. Resizing stores the size alone; scrolling and
 * drawing clamp the kept row when they read it, so it may be out of range in between.
 */
#include "wizard/utils/runScreen/logView.h"

#include <algorithm>

#include "tui/widgets/key.h"
#include "wizard/common/vpscrollbar.h"

namespace ondra::wizard::runkit {

LogView::LogView() {
  options_.style = tui::style::Style().SetBorder(tui::style::RoundedBorder()).PaddingRight(2);
}

void LogView::Resize(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
}

int LogView::ContentWidth() const {
  return std::max(0, width_ - options_.style.HorizontalFrameSize());
}

int LogView::ContentHeight() const {
  return std::max(0, height_ - options_.style.VerticalFrameSize());
}

// The largest first row that still fills the window: 100 lines in 20 rows give 80. The comparison
// comes first because the subtraction is unsigned and would wrap for a log shorter than the
// window.
std::size_t LogView::maxOffset(std::size_t total) const {
  auto rows = static_cast<std::size_t>(ContentHeight());
  return total > rows ? total - rows : 0;
}

void LogView::Follow(std::size_t total) {
  offset_ = maxOffset(total);
  following_ = true;
}

void LogView::ShowAt(std::size_t row, std::size_t total) {
  offset_ = std::min(row, maxOffset(total));
  following_ = false;
}

bool LogView::Scroll(const tui::KeyMsg& key, std::size_t total) {
  using tui::widgets::Matches;
  const auto& keys = options_.keyMap;
  auto rows = static_cast<std::size_t>(ContentHeight());
  auto half = std::max<std::size_t>(1, rows / 2);
  // While following, offset_ may date from a shorter log, so the move starts from the present
  // bottom.
  std::size_t offset = following_ ? maxOffset(total) : std::min(offset_, maxOffset(total));
  auto up = [&](std::size_t by) { return offset > by ? offset - by : 0; };
  if (Matches(key, keys.pageDown)) {
    offset += rows;
  } else if (Matches(key, keys.pageUp)) {
    offset = up(rows);
  } else if (Matches(key, keys.halfPageDown)) {
    offset += half;
  } else if (Matches(key, keys.halfPageUp)) {
    offset = up(half);
  } else if (Matches(key, keys.down)) {
    offset += 1;
  } else if (Matches(key, keys.up)) {
    offset = up(1);
  } else if (Matches(key, keys.top)) {
    offset = 0;
  } else if (Matches(key, keys.bottom)) {
    offset = maxOffset(total);
  } else {
    return false;
  }
  offset_ = std::min(offset, maxOffset(total));
  // A log that fits has a largest offset of 0, so there even an "up" key ends in following.
  following_ = offset_ == maxOffset(total);
  return true;
}

std::string LogView::View(const LineLog& log, const DrawLine& draw) const {
  std::size_t total = log.size();
  std::size_t first = following_ ? maxOffset(total) : std::min(offset_, maxOffset(total));
  auto rows = static_cast<std::size_t>(ContentHeight());
  std::size_t shown = std::min(rows, total - first);
  std::string window;
  for (std::size_t i = 0; i < shown; ++i) {
    if (i > 0) window += '\n';
    if (draw) {
      window += draw(log[first + i]);
    } else {
      window += log[first + i];
    }
  }
  // The widget gets just the visible rows and stays at its own top; the true place in the log goes
  // to the scroll bar below.
  tui::widgets::ViewportOptions options = options_;
  options.width = width_;
  options.height = height_;
  tui::widgets::Viewport viewport(options);
  viewport.SetContent(window);
  ScrollWindow bar = BarPlace(options_.style, height_);
  bar.visible = static_cast<int>(shown);
  bar.content = static_cast<int>(std::min<std::size_t>(total, 1u << 30));
  bar.offset = static_cast<int>(first);
  return AddScrollBar(viewport.View(), bar);
}

}  // namespace ondra::wizard::runkit
