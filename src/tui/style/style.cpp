/*
 * Builds up a style through chained setters and applies it to text in Render. The setters only
 * store values; the work happens in Render, which wraps the text, colours each line, then adds
 * padding, height, border and margin from the inside out, and finally cuts to the maximum size.
 * Colour sequences are computed at render time, so the profile and background in force then decide
 * the output.
 */
#include "tui/style/style.h"

#include <algorithm>

#include "tui/style/block.h"
#include "tui/style/color_sgr.h"
#include "tui/style/text_scan.h"

namespace ondra::tui::style {
namespace {

constexpr int kTabCells = 4;

// Drops the '\r' of a "\r\n" pair but keeps a lone one. A tab becomes four spaces whatever its
// column, because the cluster scan counts a tab as zero cells and every later width would be off.
std::string Normalize(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (c == '\t') {
      out.append(kTabCells, ' ');
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// Wraps each non-empty line in the sequence and a reset; a reset inside the
// line (from text styled before) is followed by the sequence again, so the
// outer style carries on after an inner one ends.
void ApplySequence(std::vector<std::string>& lines, const std::string& sequence) {
  // Leaves lines untouched when there is nothing to turn on, so plain output gains no stray
  // resets.
  if (sequence.empty()) return;
  for (auto& line : lines) {
    if (line.empty()) continue;
    std::string styled = sequence;
    size_t pos = 0;
    while (pos < line.size()) {
      size_t reset = line.find(detail::kReset, pos);
      if (reset == std::string::npos) {
        styled.append(line, pos);
        break;
      }
      // Moves past the reset so that it is copied along with the text before it. With sequence S,
      // "a", reset, "b" becomes S, "a", reset, S, "b", reset.
      reset += detail::kReset.size();
      styled.append(line, pos, reset - pos);
      styled.append(sequence);
      pos = reset;
    }
    styled.append(detail::kReset);
    line = std::move(styled);
  }
}

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

}  // namespace

Border NormalBorder() { return {"─", "─", "│", "│", "┌", "┐", "└", "┘"}; }
Border RoundedBorder() { return {"─", "─", "│", "│", "╭", "╮", "╰", "╯"}; }

Style& Style::Foreground(Color color) {
  foreground_ = std::move(color);
  return *this;
}
Style& Style::Background(Color color) {
  background_ = std::move(color);
  return *this;
}
Style& Style::Bold(bool on) {
  bold_ = on;
  return *this;
}
Style& Style::Faint(bool on) {
  faint_ = on;
  return *this;
}
Style& Style::Italic(bool on) {
  italic_ = on;
  return *this;
}
Style& Style::Underline(bool on) {
  underline_ = on;
  return *this;
}
Style& Style::Padding(int top, int right, int bottom, int left) {
  padTop_ = top;
  padRight_ = right;
  padBottom_ = bottom;
  padLeft_ = left;
  return *this;
}
Style& Style::PaddingTop(int n) {
  padTop_ = n;
  return *this;
}
Style& Style::PaddingRight(int n) {
  padRight_ = n;
  return *this;
}
Style& Style::PaddingBottom(int n) {
  padBottom_ = n;
  return *this;
}
Style& Style::PaddingLeft(int n) {
  padLeft_ = n;
  return *this;
}
Style& Style::Margin(int top, int right, int bottom, int left) {
  marTop_ = top;
  marRight_ = right;
  marBottom_ = bottom;
  marLeft_ = left;
  return *this;
}
Style& Style::MarginTop(int n) {
  marTop_ = n;
  return *this;
}
Style& Style::MarginRight(int n) {
  marRight_ = n;
  return *this;
}
Style& Style::MarginBottom(int n) {
  marBottom_ = n;
  return *this;
}
Style& Style::MarginLeft(int n) {
  marLeft_ = n;
  return *this;
}
Style& Style::Width(int cells) {
  width_ = cells;
  return *this;
}
Style& Style::Height(int lines) {
  height_ = lines;
  return *this;
}
Style& Style::MaxWidth(int cells) {
  maxWidth_ = cells;
  return *this;
}
Style& Style::MaxHeight(int lines) {
  maxHeight_ = lines;
  return *this;
}
Style& Style::AlignHorizontal(Align align) {
  align_ = align;
  return *this;
}
Style& Style::SetBorder(Border border, bool top, bool right, bool bottom, bool left) {
  border_ = std::move(border);
  borderTop_ = top;
  borderRight_ = right;
  borderBottom_ = bottom;
  borderLeft_ = left;
  return *this;
}
Style& Style::BorderForeground(Color color) {
  borderForeground_ = std::move(color);
  return *this;
}
Style& Style::SetString(std::string text) {
  string_ = std::move(text);
  return *this;
}

// Cells that Render adds around the text on the left and right. Of these, only the padding is
// counted inside width_; border and margin come on top of it.
int Style::HorizontalFrameSize() const {
  int size = padLeft_ + padRight_ + marLeft_ + marRight_;
  if (border_) {
    // Qualified because the member Width(int) hides the free function here.
    if (borderLeft_) size += style::Width(border_->left);
    if (borderRight_) size += style::Width(border_->right);
  }
  return size;
}

int Style::VerticalFrameSize() const {
  int size = padTop_ + padBottom_ + marTop_ + marBottom_;
  // An edge is one line high, whatever strings the border holds.
  if (border_) size += (borderTop_ ? 1 : 0) + (borderBottom_ ? 1 : 0);
  return size;
}

// Leaves the sequence open: the caller has to close it with a reset, as ApplySequence does for
// each line.
std::string Style::TextSequence() const {
  if (ColorProfile() == Profile::Ascii) return "";
  std::string sequence;
  if (bold_) sequence += "\x1b[1m";
  if (faint_) sequence += "\x1b[2m";
  if (italic_) sequence += "\x1b[3m";
  if (underline_) sequence += "\x1b[4m";
  if (foreground_) sequence += detail::ColorSequence(*foreground_, detail::Layer::Foreground);
  if (background_) sequence += detail::ColorSequence(*background_, detail::Layer::Background);
  return sequence;
}

// The order of the steps matters. Wrapping comes before styling so that each resulting line gets
// its own sequence and reset, and padding comes before the border so that it lies within it.
std::string Style::Render(std::string_view input) const {
  std::string text = Normalize(input);
  // The width includes the padding: 20 with 2 on either side leaves 16 for text. The minimum of 1
  // matters because Wrap returns the text unwrapped for a width of 0 or less.
  int innerWidth = std::max(width_ - padLeft_ - padRight_, 1);
  if (width_ > 0) text = Wrap(text, innerWidth);

  auto lines = detail::SplitLines(text);
  ApplySequence(lines, TextSequence());
  detail::AlignLines(lines, align_, width_ > 0 ? innerWidth : 0);

  // Blank cells take only the background, so an underline does not run through the padding.
  std::string blankStyle = background_ && ColorProfile() != Profile::Ascii
                               ? detail::ColorSequence(*background_, detail::Layer::Background)
                               : "";
  detail::PadLines(lines, padTop_, padRight_, padBottom_, padLeft_, blankStyle);
  // Height counts the padding but not border or margin, and only ever adds lines. The new ones are
  // as wide as the widest line, which keeps the block rectangular for the border.
  if (height_ > 0 && static_cast<int>(lines.size()) < height_) {
    int width = detail::BlockWidth(lines);
    lines.resize(static_cast<size_t>(height_), detail::Blanks(width, blankStyle));
  }
  if (border_) AddBorder(lines);
  // Added after the border and with no style, so the background colour does not spread into the
  // margin.
  detail::PadLines(lines, marTop_, marRight_, marBottom_, marLeft_, "");

  // The limits apply to the finished block, margins and border included, so a tight limit can cut
  // off the right or bottom edge.
  if (maxWidth_ > 0) {
    for (auto& line : lines) line = Truncate(line, maxWidth_);
  }
  if (maxHeight_ > 0 && static_cast<int>(lines.size()) > maxHeight_) {
    lines.resize(static_cast<size_t>(maxHeight_));
  }
  return detail::JoinLines(lines);
}

void Style::AddBorder(std::vector<std::string>& lines) const {
  std::string color;
  if (borderForeground_) {
    color = detail::ColorSequence(*borderForeground_, detail::Layer::Foreground);
  }
  auto paint = [&](const std::string& piece) {
    return color.empty() || piece.empty() ? piece : color + piece + std::string(detail::kReset);
  };
  // Measured before the sides are attached, since the edges add their own corners around this
  // width.
  int width = detail::BlockWidth(lines);
  const Border& b = *border_;
  for (auto& line : lines) {
    line = (borderLeft_ ? paint(b.left) : "") + line + (borderRight_ ? paint(b.right) : "");
  }
  auto edge = [&](const std::string& left, const std::string& middle, const std::string& right) {
    // A corner appears only where its side does, which keeps the edge as long as the lines. With
    // width 3 and both sides, the normal border gives "┌───┐"; without the left side, "───┐".
    return paint((borderLeft_ ? left : "") + Repeat(middle, width) + (borderRight_ ? right : ""));
  };
  if (borderTop_) lines.insert(lines.begin(), edge(b.topLeft, b.top, b.topRight));
  if (borderBottom_) lines.push_back(edge(b.bottomLeft, b.bottom, b.bottomRight));
}

}  // namespace ondra::tui::style
