#pragma once

// A styled line (text with SGR sequences) as the cells of a Windows console:
// one UTF-16 unit and 16-colour attributes per cell. Pure, so that every
// case is tested on any system; the console write itself is the platform's.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal.h"

namespace ondra::tui {

// ConsoleCells lays the line into exactly width cells, padded with blanks in
// defaultAttributes and cut at width. Colours (the 16 named ones, the
// 256-colour palette and true colour) become the nearest of the console's 16;
// bold brightens the foreground and reverse swaps it with the background;
// other sequences are dropped. A character two cells wide takes its two
// cells as a narrow stand-in and a blank (a console cell holds one UTF-16
// unit, and wine's console draws a wide one given in two halves twice), so
// the columns after it stay where a terminal would put them.
std::vector<platform::ConsoleCell> ConsoleCells(std::string_view line, int width,
                                                std::uint16_t defaultAttributes);

// A run of consecutive rows of a frame laid out as cells, for one write:
// rows of width cells each, one after another, the first at firstRow.
struct CellRun {
  int firstRow = 0;
  std::vector<platform::ConsoleCell> cells;
  bool operator==(const CellRun&) const = default;
};

// CellRuns lays out the rows of lines named by rows (ascending, as the
// renderer gives the rows that changed; a row past the end of lines is
// blank) as runs of consecutive rows: a console write costs far more per
// call than per cell, so each run is written at once.
std::vector<CellRun> CellRuns(const std::vector<std::string>& lines, const std::vector<int>& rows,
                              int width, std::uint16_t defaultAttributes);

// NarrowStandIn: what stands in a cell for a character the console cannot
// hold there (a code point); a look-alike where one exists.
char16_t NarrowStandIn(char32_t codePoint);

}  // namespace ondra::tui
