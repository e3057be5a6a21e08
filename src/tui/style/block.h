#pragma once

// Blocks of lines: the rectangles that styles pad, border and join.

#include <string>
#include <string_view>
#include <vector>

#include "tui/style/style.h"

namespace ondra::tui::style::detail {

// cells blanks, wrapped in the sequence and a reset when there is one.
std::string Blanks(int cells, const std::string& sequence);

std::vector<std::string> SplitLines(std::string_view text);
std::string JoinLines(const std::vector<std::string>& lines);
int BlockWidth(const std::vector<std::string>& lines);

// Pads every line with blanks to the widest line (or to width when wider),
// placing the line as the alignment says.
void AlignLines(std::vector<std::string>& lines, Align align, int width);

// Adds blank lines above and below and blank cells left and right; the blanks
// carry the given sequence (a background) when it is not empty.
void PadLines(std::vector<std::string>& lines, int top, int right, int bottom, int left,
              const std::string& sequence);

}  // namespace ondra::tui::style::detail
