/*
 * Keeps the last frame's lines and works out what must be written to reach the next one. Frame and
 * FrameRows both start with Next, which splits, crops and cuts the view, and finish with Drawn,
 * which records the result and clears the pending flags. A returned frame counts as drawn, so the
 * caller must write it out or later differences will be wrong.
 */
#include "tui/renderer.h"

#include <fmt/format.h>

#include <algorithm>

#include "tui/style/style.h"

namespace ondra::tui {
namespace {

constexpr std::string_view kEraseLineRight = "\x1b[K";
constexpr std::string_view kEraseBelow = "\x1b[J";
constexpr std::string_view kHome = "\x1b[H";
constexpr std::string_view kClearScreen = "\x1b[2J";

std::vector<std::string> SplitLines(std::string_view view) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t end = view.find('\n', start);
    std::string_view line = view.substr(start, end == std::string_view::npos ? end : end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (end == std::string_view::npos) return lines;
    start = end + 1;
  }
}

}  // namespace

void Renderer::Resize(int width, int height) {
  width_ = width;
  height_ = height;
  repaint_ = true;
}

void Renderer::ClearScreen() { clear_ = true; }

std::vector<std::string> Renderer::Layout(std::vector<std::string> lines) const {
  bool sameSize = !repaint_;
  for (size_t i = 0; i < lines.size(); ++i) {
    // rawLines_ and lines_ describe the same frame, and without a pending repaint the width is
    // unchanged, so an equal raw line must cut to the same result.
    if (sameSize && i < rawLines_.size() && i < lines_.size() && rawLines_[i] == lines[i]) {
      lines[i] = lines_[i];
    } else if (width_ > 0 && style::Width(lines[i]) > width_) {
      lines[i] = style::Truncate(lines[i], width_);
    }
  }
  return lines;
}

std::string Renderer::MoveToTop() const {
  if (altScreen_) return std::string(kHome);
  std::string out = "\r";
  // The cursor rests on the last line of the frame, so three lines need a move up of two. A single
  // line needs none, and a count of 0 would be taken as 1.
  if (lines_.size() > 1) out += fmt::format("\x1b[{}A", lines_.size() - 1);
  return out;
}

bool Renderer::Next(std::string_view view, std::vector<std::string>& next, bool& full) {
  auto raw = SplitLines(view);
  if (height_ > 0 && static_cast<int>(raw.size()) > height_) raw.resize(height_);
  next = Layout(raw);
  // Replaced only after Layout has compared against the old lines. This holds even when Next
  // returns false, because the laid-out lines then equal lines_.
  rawLines_ = std::move(raw);
  full = repaint_ || clear_ || !drawn_;
  return full || next != lines_;
}

void Renderer::Drawn(std::vector<std::string> next) {
  lines_ = std::move(next);
  drawn_ = true;
  repaint_ = false;
  clear_ = false;
}

std::vector<int> Renderer::FrameRows(std::string_view view) {
  std::vector<std::string> next;
  bool full = false;
  if (!Next(view, next, full)) return {};
  // A full frame blanks the whole window: cells hold what was drawn before.
  size_t rows = std::max(next.size(), lines_.size());
  // After a shrink from five lines to three, rows 3 and 4 are still reported, and lie past the end
  // of the new lines().
  if (full && height_ > 0) rows = std::max(rows, static_cast<size_t>(height_));
  std::vector<int> changed;
  for (size_t i = 0; i < rows; ++i) {
    bool same = !full && i < next.size() && i < lines_.size() && lines_[i] == next[i];
    if (!same) changed.push_back(static_cast<int>(i));
  }
  Drawn(std::move(next));
  return changed;
}

std::string Renderer::Frame(std::string_view view) {
  std::vector<std::string> next;
  bool full = false;
  if (!Next(view, next, full)) return {};

  std::string out;
  // Clearing comes first because it also covers a pending repaint. In the normal screen a first
  // frame matches no branch and starts at the cursor.
  if (clear_) {
    out += kHome;
    out += kClearScreen;
  } else if (drawn_) {
    out += MoveToTop();
    if (repaint_) out += kEraseBelow;
  } else if (altScreen_) {
    out += kHome;
  }
  for (size_t i = 0; i < next.size(); ++i) {
    if (i > 0) out += "\r\n";
    bool changed = full || i >= lines_.size() || lines_[i] != next[i];
    // The line break above is already written, so the cursor moves past an unchanged line.
    if (!changed) continue;
    out += next[i];
    // At the right margin the terminal waits to wrap, and erasing there would
    // take the last character with it.
    if (width_ <= 0 || style::Width(next[i]) < width_) out += kEraseLineRight;
  }
  // Steps onto the first leftover row, erases from there down, and returns to the last line, where
  // MoveToTop expects the cursor.
  if (!full && next.size() < lines_.size()) {
    out += "\r\n";
    out += kEraseBelow;
    out += "\x1b[A";
  }
  Drawn(std::move(next));
  return out;
}

std::string Renderer::Finish() const {
  if (altScreen_ || !drawn_) return {};
  return "\r\n";
}

}  // namespace ondra::tui
