/*
 * Lays out key bindings as styled text, either on one line or in side-by-side columns, within a
 * width counted in terminal cells. Both views add pieces while the running total passes Fits and
 * stop at the first piece that doesn't, trying an ellipsis in its place. Separators are rendered
 * into the pieces, so their cells count too.
 */
#include "tui/widgets/help.h"

#include <algorithm>

#include "tui/widgets/runes.h"

namespace ondra::tui::widgets {

using style::Color;
using style::Style;

HelpStyles DefaultHelpStyles() {
  Style key = Style().Foreground(Color::Adaptive("#909090", "#626262"));
  Style desc = Style().Foreground(Color::Adaptive("#B2B2B2", "#4A4A4A"));
  Style separator = Style().Foreground(Color::Adaptive("#DDDADA", "#3C3C3C"));
  return HelpStyles{separator, key, desc, separator, key, desc, separator};
}

// A width of zero or less means no limit, and a piece that ends exactly on the width still fits.
bool Help::Fits(int used, int extra) const {
  return options_.width <= 0 || used + extra <= options_.width;
}

std::string Help::EllipsisIfFits(int used) const {
  std::string tail = " " + options_.styles.ellipsis.Render(options_.ellipsis);
  return Fits(used, style::Width(tail)) ? tail : std::string();
}

std::string Help::ShortHelpView(const std::vector<Binding>& bindings) const {
  const HelpStyles& styles = options_.styles;
  std::string separator = styles.shortSeparator.Render(options_.shortSeparator);
  std::string out;
  int used = 0;
  bool first = true;
  for (const Binding& binding : bindings) {
    if (!binding.Enabled()) continue;
    std::string item = (first ? std::string() : separator) +
                       styles.shortKey.Render(binding.helpKey) + " " +
                       styles.shortDesc.Render(binding.helpDesc);
    // The leading separator is part of the item's width. With width 15, plain styles and the
    // default separator, "a up" takes 4 cells and " • b down" 9, making 13; another 9 won't fit,
    // but the 2-cell " …" does.
    int itemWidth = style::Width(item);
    if (!Fits(used, itemWidth)) {
      out += EllipsisIfFits(used);
      break;
    }
    out += item;
    used += itemWidth;
    first = false;
  }
  return out;
}

namespace {

// One column of the full help as its lines, the keys padded to the widest
// of the column so that the descriptions line up.
std::vector<std::string> ColumnLines(const std::vector<Binding>& column, const HelpStyles& styles,
                                     const std::string& separator) {
  int keyWidth = 0;
  for (const Binding& binding : column) {
    if (!binding.Enabled()) continue;
    keyWidth = std::max(keyWidth, style::Width(binding.helpKey));
  }
  std::vector<std::string> lines;
  for (const Binding& binding : column) {
    if (!binding.Enabled()) continue;
    // Padding goes in before styling, so the blanks are rendered with the key.
    lines.push_back(separator + styles.fullKey.Render(PadToWidth(binding.helpKey, keyWidth)) + " " +
                    styles.fullDesc.Render(binding.helpDesc));
  }
  return lines;
}

}  // namespace

std::string Help::FullHelpView(const std::vector<std::vector<Binding>>& columns) const {
  std::vector<std::vector<std::string>> kept;
  std::vector<int> widths;
  int used = 0;
  std::string tail;
  for (const auto& column : columns) {
    // Judged by the columns kept, not by position, so leading columns with nothing enabled leave
    // no stray separator.
    bool first = kept.empty();
    std::string separator =
        first ? std::string() : options_.styles.fullSeparator.Render(options_.fullSeparator);
    std::vector<std::string> lines = ColumnLines(column, options_.styles, separator);
    if (lines.empty()) continue;
    int width = 0;
    for (const auto& line : lines) width = std::max(width, style::Width(line));
    if (!Fits(used, width)) {
      tail = EllipsisIfFits(used);
      break;
    }
    used += width;
    kept.push_back(std::move(lines));
    widths.push_back(width);
  }
  size_t rows = 0;
  for (const auto& lines : kept) rows = std::max(rows, lines.size());
  std::string out;
  for (size_t row = 0; row < rows; ++row) {
    std::string line;
    for (size_t col = 0; col < kept.size(); ++col) {
      bool last = col + 1 == kept.size();
      std::string cell = row < kept[col].size() ? kept[col][row] : std::string();
      // Shorter columns get blank cells so that later ones stay aligned. The last column is padded
      // only when an ellipsis follows, which puts it past the column's widest line.
      line += last && tail.empty() ? cell : PadToWidth(cell, widths[col]);
    }
    if (row == 0) line += tail;
    if (row > 0) out += "\n";
    out += line;
  }
  return out;
}

}  // namespace ondra::tui::widgets
