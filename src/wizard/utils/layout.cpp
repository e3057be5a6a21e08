/*
 * Builds a wizard screen as one string: the title line with its progress text is made first, then
 * stacked with body and help to fill the terminal's height. Overloads without a size or width read
 * the terminal on each call and forward to those that take one, whose result depends on their
 * arguments alone.
 */
#include "wizard/utils/layout.h"

#include <algorithm>
#include <cstdlib>

#include "tui/style/style.h"
#include "wizard/utils/terminal_size.h"

namespace ondra::wizard {

namespace {

int CountLineBreaks(std::string_view text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

ScreenSize CurrentScreenSize() { return {GetTerminalWidth(), GetTerminalHeight()}; }

std::string ProgressText(int step, int total) {
  // Tested before the next line, which would otherwise turn -1 into an empty text.
  if (step == -1 || total == -1) return "Progress: Interrupted";
  if (step <= 0 || total <= 0) return "";
  // The cast truncates, so adding 0.5 rounds: 2 of 3 gives 67.16 and shows 67%.
  int percent = static_cast<int>(static_cast<double>(step) / total * 100 + 0.5);
  return "Progress: " + std::to_string(percent) + "%";
}

std::string GetTitle(std::string_view title, int step, int total) {
  return GetTitle(title, step, total, GetTerminalWidth());
}

std::string GetTitle(std::string_view title, int step, int total, int width) {
  std::string progress = ProgressText(step, total);
  int blanks = width - static_cast<int>(title.size()) - static_cast<int>(progress.size());
  // Also keeps a negative count out of the size_t cast below, where it would become huge.
  if (blanks < 1) blanks = progress.empty() ? 0 : 1;
  std::string line(title);
  line.append(static_cast<size_t>(blanks), ' ');
  line += progress;
  return line;
}

std::string PrintWithLayout(std::string_view title, std::string_view body, std::string_view help) {
  return PrintWithLayout(title, body, help, CurrentScreenSize());
}

std::string PrintWithLayout(std::string_view title, std::string_view body, std::string_view help,
                            ScreenSize size) {
  int lineBreaks = CountLineBreaks(title) + CountLineBreaks(body) + CountLineBreaks(help);
  std::string heading(title);
  if (!heading.empty()) {
    heading += '\n';
    heading.append(static_cast<size_t>(std::max(size.width, 0)), '_');
    heading += '\n';
    lineBreaks += 2;
  }
  // The 2 counts the line break after the heading and the last row, which has none. At height 30
  // with 7 breaks, 21 are added: 29 breaks, 30 rows.
  int filler = std::abs(size.height - (lineBreaks + 2));
  std::string screen = std::move(heading);
  screen += '\n';
  screen += body;
  screen.append(static_cast<size_t>(filler), '\n');
  screen += help;
  return screen;
}

std::string ErrorStyle(std::string_view text) {
  return tui::style::Style().Foreground(tui::style::Color("#FF0000")).Render(text);
}

}  // namespace ondra::wizard
