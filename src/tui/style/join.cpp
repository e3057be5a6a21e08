/*
 * Joins rendered blocks by splitting them into lines, evening those out and gluing them back
 * together, side by side or stacked.
 */
#include <algorithm>

#include "tui/style/block.h"

namespace ondra::tui::style {

std::string JoinHorizontal(Position position, const std::vector<std::string>& blocks) {
  if (blocks.empty()) return "";
  std::vector<std::vector<std::string>> split;
  size_t height = 0;
  for (const auto& block : blocks) {
    split.push_back(detail::SplitLines(block));
    height = std::max(height, split.back().size());
  }
  std::vector<std::string> rows(height);
  for (auto& lines : split) {
    int width = detail::BlockWidth(lines);
    size_t missing = height - lines.size();
    // Blank lines needed above the block. With height 5 and a block of 2 lines, 3 are missing:
    // Center puts 1 above, and the resize below adds the other 2 underneath.
    size_t above = position == Position::Top      ? 0
                   : position == Position::Bottom ? missing
                                                  : missing / 2;
    lines.insert(lines.begin(), above, "");
    lines.resize(height, "");
    // Must come before the rows are extended: the next block starts at the same column only if
    // this one's lines are equally wide.
    detail::AlignLines(lines, Align::Left, width);
    for (size_t i = 0; i < height; ++i) rows[i] += lines[i];
  }
  return detail::JoinLines(rows);
}

std::string JoinVertical(Align align, const std::vector<std::string>& blocks) {
  if (blocks.empty()) return "";
  std::vector<std::string> lines;
  for (const auto& block : blocks) {
    auto blockLines = detail::SplitLines(block);
    lines.insert(lines.end(), blockLines.begin(), blockLines.end());
  }
  detail::AlignLines(lines, align, 0);
  return detail::JoinLines(lines);
}

}  // namespace ondra::tui::style
