#pragma once

// Lays out a Markdown table as lines of text no wider than a width.

#include <string>
#include <vector>

namespace ondra::tui::markdown::detail {

enum class CellAlign { Left, Center, Right };

struct TableCell {
  std::string text;  // may carry SGR sequences; line breaks count as blanks
  CellAlign align = CellAlign::Left;
};

struct Table {
  std::vector<std::vector<TableCell>> rows;
  size_t headerRows = 0;
};

// Columns take their widest cell's width; when the whole is wider than width
// (0: unlimited), the widest columns are narrowed first and cells cut.
std::vector<std::string> LayoutTable(const Table& table, int width,
                                     const std::string& borderSequence);

}  // namespace ondra::tui::markdown::detail
