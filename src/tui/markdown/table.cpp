/*
 * Lays a table out as text lines. It measures the widest cell of each column, caps the columns to
 * the given width, then renders the rows with equal column positions and puts a rule under the
 * header. Widths are in terminal cells, not bytes, and one widths list drives both rows and rule
 * so that their bars line up.
 */
#include "tui/markdown/table.h"

#include <algorithm>
#include <numeric>

#include "tui/style/style.h"

namespace ondra::tui::markdown::detail {
namespace {

constexpr int kSeparatorCells = 3;  // " │ "

std::string Flatten(std::string text) {
  // Each cell is drawn on one line, so its breaks become spaces.
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

std::vector<int> NaturalWidths(const Table& table) {
  std::vector<int> widths;
  for (const auto& row : table.rows) {
    if (row.size() > widths.size()) widths.resize(row.size(), 0);
    for (size_t i = 0; i < row.size(); ++i) {
      widths[i] = std::max(widths[i], style::Width(Flatten(row[i].text)));
    }
  }
  for (auto& w : widths) w = std::max(w, 1);
  return widths;
}

int Total(const std::vector<int>& widths, int cap) {
  int sum = 0;
  for (int w : widths) sum += std::min(w, cap);
  return sum + kSeparatorCells * (static_cast<int>(widths.size()) - 1);
}

// Caps every column at the largest width that lets the table fit.
void FitWidths(std::vector<int>& widths, int width) {
  if (width <= 0 || widths.empty() || Total(widths, INT32_MAX) <= width) return;
  int low = 1, high = *std::max_element(widths.begin(), widths.end());
  while (low < high) {
    // Rounded up, or low = middle would never move once high is low + 1. Widths {4, 20, 10} in 30
    // cells give a cap of 10: 4 + 10 + 10 plus 6 for separators. If even 1 is too wide, low stays
    // 1.
    int middle = low + (high - low + 1) / 2;
    if (Total(widths, middle) <= width) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  for (auto& w : widths) w = std::min(w, low);
}

std::string Cell(const TableCell* cell, int width) {
  std::string text = cell ? style::Truncate(Flatten(cell->text), width) : "";
  // Measured after the cut, which must keep to width or the padding would be negative. For centred
  // text an odd gap leaves the extra blank on the right: 5 splits into 2 and 3.
  int missing = width - style::Width(text);
  int before = 0;
  if (cell && cell->align == CellAlign::Right) before = missing;
  if (cell && cell->align == CellAlign::Center) before = missing / 2;
  return std::string(static_cast<size_t>(before), ' ') + text +
         std::string(static_cast<size_t>(missing - before), ' ');
}

std::string PaintedBorder(const std::string& sequence, const std::string& text) {
  return sequence.empty() ? text : sequence + text + "\x1b[0m";
}

std::string Rule(const std::vector<int>& widths, const std::string& sequence) {
  std::string rule;
  for (size_t i = 0; i < widths.size(); ++i) {
    if (i > 0) rule += "─┼─";
    for (int c = 0; c < widths[i]; ++c) rule += "─";
  }
  return PaintedBorder(sequence, rule);
}

std::string Row(const std::vector<TableCell>& row, const std::vector<int>& widths,
                const std::string& separator) {
  std::string line;
  for (size_t i = 0; i < widths.size(); ++i) {
    if (i > 0) line += separator;
    line += Cell(i < row.size() ? &row[i] : nullptr, widths[i]);
  }
  // Trailing blanks of the last column are noise on a terminal.
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

}  // namespace

std::vector<std::string> LayoutTable(const Table& table, int width,
                                     const std::string& borderSequence) {
  std::vector<std::string> lines;
  auto widths = NaturalWidths(table);
  if (widths.empty()) return lines;
  FitWidths(widths, width);
  std::string separator = " " + PaintedBorder(borderSequence, "│") + " ";
  for (size_t r = 0; r < table.rows.size(); ++r) {
    lines.push_back(Row(table.rows[r], widths, separator));
    // With no header rows this never matches and no rule is drawn.
    if (r + 1 == table.headerRows) lines.push_back(Rule(widths, borderSequence));
  }
  if (width > 0) {
    // Columns of one cell can still be too wide together: ten need 10 + 27 = 37 cells.
    for (auto& line : lines) line = style::Truncate(line, width);
  }
  return lines;
}

}  // namespace ondra::tui::markdown::detail
