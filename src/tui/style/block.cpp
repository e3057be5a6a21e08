/*
 * Handles a block as a vector of lines measured in terminal cells, not bytes. SplitLines and
 * JoinLines convert to and from text, while AlignLines and PadLines change the lines in place.
 * PadLines does not even out line widths, so a ragged block needs AlignLines first to become a
 * rectangle.
 */
#include "tui/style/block.h"

#include <algorithm>

#include "tui/style/text_scan.h"

namespace ondra::tui::style::detail {
std::string Blanks(int cells, const std::string& sequence) {
  if (cells <= 0) return "";
  std::string blanks(static_cast<size_t>(cells), ' ');
  if (sequence.empty()) return blanks;
  return sequence + blanks + std::string(kReset);
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  ForEachLine(text, [&](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  size_t size = 0;
  for (const auto& line : lines) size += line.size() + 1;
  std::string out;
  out.reserve(size);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out.push_back('\n');
    out += lines[i];
  }
  return out;
}

int BlockWidth(const std::vector<std::string>& lines) {
  int width = 0;
  for (const auto& line : lines) width = std::max(width, Width(line));
  return width;
}

void AlignLines(std::vector<std::string>& lines, Align align, int width) {
  // width is a minimum: a wider line raises the target, and nothing is cut.
  int target = std::max(width, BlockWidth(lines));
  for (auto& line : lines) {
    int missing = target - Width(line);
    if (missing <= 0) continue;
    // When centring, the odd cell goes to the right: 5 missing cells become 2 before and 3 after.
    int before = align == Align::Left ? 0 : align == Align::Right ? missing : missing / 2;
    line = std::string(static_cast<size_t>(before), ' ') + line +
           std::string(static_cast<size_t>(missing - before), ' ');
  }
}

void PadLines(std::vector<std::string>& lines, int top, int right, int bottom, int left,
              const std::string& sequence) {
  if (left > 0 || right > 0) {
    std::string before = Blanks(left, sequence), after = Blanks(right, sequence);
    for (auto& line : lines) line = before + line + after;
  }
  if (top <= 0 && bottom <= 0) return;
  // Measured after the sides are added, so blank rows cover them too: a widest line of 10 with 2
  // cells on each side gives rows of 14.
  std::string blank = Blanks(BlockWidth(lines), sequence);
  lines.insert(lines.begin(), static_cast<size_t>(std::max(top, 0)), blank);
  lines.insert(lines.end(), static_cast<size_t>(std::max(bottom, 0)), blank);
}

}  // namespace ondra::tui::style::detail
