#pragma once

// The screen frame every wizard screen shares: a title line with the
// workflow progress at its right edge, an underline, the body, and the help
// bar pinned to the bottom of the terminal.

#include <string>
#include <string_view>

namespace ondra::wizard {

// The size a screen is laid out for, in columns and rows.
struct ScreenSize {
  int width = 100;
  int height = 30;
};

// The terminal's size now (100 x 30 when it cannot be read).
ScreenSize CurrentScreenSize();

// "Progress: NN%" for step of total (rounded half up), "Progress:
// Interrupted" when either is -1, and "" when either is not positive.
std::string ProgressText(int step, int total);

// The title, then blanks up to where the progress text ends at the right
// edge. When the two do not fit side by side, one blank separates them and
// the line runs past the edge rather than breaking.
std::string GetTitle(std::string_view title, int step, int total);
std::string GetTitle(std::string_view title, int step, int total, int width);

// The whole screen: title (underlined with "_" across the width unless
// empty), a blank line, the body, and enough line breaks that the help ends
// on the last row. A screen taller than the terminal gets as many extra
// line breaks as it overflows by.
std::string PrintWithLayout(std::string_view title, std::string_view body, std::string_view help);
std::string PrintWithLayout(std::string_view title, std::string_view body, std::string_view help,
                            ScreenSize size);

// The text in red ("#FF0000"), for error messages on screens.
std::string ErrorStyle(std::string_view text);

}  // namespace ondra::wizard
