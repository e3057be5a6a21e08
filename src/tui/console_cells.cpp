/*
 * Turns styled text into rows of console cells. A line is walked from left to right: SGR sequences
 * change a pen, and visible clusters become one or two cells with the attributes the pen gives at
 * that moment. Colours end as an index into one 16-colour palette, the named ones by reordering
 * bits and the rest by nearest distance. CellRuns lays out the requested rows this way and joins
 * neighbouring ones. The pen starts afresh with each line, so a style left open does not reach the
 * next.
 */
#include "tui/console_cells.h"

#include <utf8proc.h>

#include <array>
#include <charconv>
#include <utility>

#include "tui/style/text_scan.h"

namespace ondra::tui {
namespace {

using platform::ConsoleCell;

struct CellRgb {
  int r, g, b;
};

// The console's 16 colours by attribute index (blue 1, green 2, red 4,
// bright 8), as the classic console palette shows them.
constexpr std::array<CellRgb, 16> kCellPalette{{
    {0, 0, 0},
    {0, 0, 128},
    {0, 128, 0},
    {0, 128, 128},
    {128, 0, 0},
    {128, 0, 128},
    {128, 128, 0},
    {192, 192, 192},
    {128, 128, 128},
    {0, 0, 255},
    {0, 255, 0},
    {0, 255, 255},
    {255, 0, 0},
    {255, 0, 255},
    {255, 255, 0},
    {255, 255, 255},
}};

// ANSI orders its eight colours red 1, green 2, blue 4; the console blue 1,
// green 2, red 4.
int ConsoleFromAnsi(int index) {
  // Red and blue trade places while green keeps its bit: ANSI 3 (red and green) becomes 6, and
  // bright red 9 becomes 8 + 4 = 12.
  int base = index & 7;
  int console = ((base & 1) != 0 ? 4 : 0) | (base & 2) | ((base & 4) != 0 ? 1 : 0);
  return console | (index >= 8 ? 8 : 0);
}

// Compares squared distances in RGB; -1 marks that nothing has been measured yet. On a tie the
// lower index stays. For {95, 0, 0}, black is 9025 away and dark red 33 * 33 = 1089, so the result
// is 4.
int NearestConsoleColour(CellRgb colour) {
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < 16; ++i) {
    const CellRgb& p = kCellPalette[i];
    long dr = colour.r - p.r, dg = colour.g - p.g, db = colour.b - p.b;
    long distance = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

// Expects 0 to 255, which the caller ensures with a mask. From 16 on comes a 6 x 6 x 6 cube, red
// changing slowest: 196 gives i = 180, levels 5, 0, 0, so {255, 0, 0} and console colour 12. From
// 232 on come greys: 244 is 8 + 120 = 128, an exact match for colour 8.
int ConsoleFromPalette256(int index) {
  if (index < 16) return ConsoleFromAnsi(index);
  if (index < 232) {
    constexpr std::array<int, 6> kLevels{0, 95, 135, 175, 215, 255};
    int i = index - 16;
    return NearestConsoleColour({kLevels[i / 36], kLevels[(i / 6) % 6], kLevels[i % 6]});
  }
  int grey = 8 + 10 * (index - 232);
  return NearestConsoleColour({grey, grey, grey});
}

// The style in force at one point of a line. Keeping -1 for the default, instead of a colour, lets
// the console's own attributes be filled in late, when a cell is written.
struct CellPen {
  int foreground = -1;  // console colour index; -1: the console's default
  int background = -1;
  bool bold = false;
  bool reverse = false;

  std::uint16_t Attributes(std::uint16_t defaults) const {
    int fg = foreground >= 0 ? foreground : defaults & platform::kCellForegroundMask;
    int bg = background >= 0
                 ? background
                 : (defaults & platform::kCellBackgroundMask) >> platform::kCellBackgroundShift;
    // Bold must come before the swap: it brightens the text colour, which reverse then moves to
    // the background. Bold red on black, reversed, is black on bright red.
    if (bold) fg |= platform::kCellForegroundIntensity;
    if (reverse) std::swap(fg, bg);
    return static_cast<std::uint16_t>(fg | (bg << platform::kCellBackgroundShift));
  }

  void Apply(std::string_view sgr) {
    // Parameters between "ESC [" and "m"; an empty one means 0.
    std::vector<int> params;
    // Cuts the two leading bytes and the final "m", so "ESC [1;31m" leaves "1;31". The sequence
    // must hold at least these three bytes.
    std::string_view body = sgr.substr(2, sgr.size() - 3);
    size_t start = 0;
    while (true) {
      // A colon separates like a semicolon, so "38:5:196" reads as "38;5;196".
      size_t end = body.find_first_of(";:", start);
      std::string_view part = body.substr(start, end == std::string_view::npos ? end : end - start);
      // Parsing an empty part leaves this 0, so "ESC [m" yields the single parameter 0 and resets
      // the pen.
      int value = 0;
      std::from_chars(part.data(), part.data() + part.size(), value);
      params.push_back(value);
      if (end == std::string_view::npos) break;
      start = end + 1;
    }
    for (size_t i = 0; i < params.size(); ++i) {
      int p = params[i];
      if (p == 0) {
        *this = CellPen{};
      } else if (p == 1) {
        bold = true;
      } else if (p == 22) {
        bold = false;
      } else if (p == 7) {
        reverse = true;
      } else if (p == 27) {
        reverse = false;
      } else if (p >= 30 && p <= 37) {
        foreground = ConsoleFromAnsi(p - 30);
      } else if (p >= 90 && p <= 97) {
        foreground = ConsoleFromAnsi(p - 90 + 8);
      } else if (p == 39) {
        foreground = -1;
      } else if (p >= 40 && p <= 47) {
        background = ConsoleFromAnsi(p - 40);
      } else if (p >= 100 && p <= 107) {
        background = ConsoleFromAnsi(p - 100 + 8);
      } else if (p == 49) {
        background = -1;
      } else if ((p == 38 || p == 48) && i + 1 < params.size()) {
        // The colour's own numbers follow as 5;n or 2;r;g;b. The index must skip them, or the 1 in
        // "38;5;1" would also switch on bold.
        int& target = p == 38 ? foreground : background;
        if (params[i + 1] == 5 && i + 2 < params.size()) {
          target = ConsoleFromPalette256(params[i + 2] & 0xFF);
          i += 2;
        } else if (params[i + 1] == 2 && i + 4 < params.size()) {
          target = NearestConsoleColour({params[i + 2], params[i + 3], params[i + 4]});
          i += 4;
        } else {
          i = params.size();  // a form not known: its numbers are not colours
        }
      }
    }
  }
};

}  // namespace

// Each result fits one UTF-16 unit, as a cell requires.
char16_t NarrowStandIn(char32_t codePoint) {
  switch (codePoint) {
    case U'\u2705':  // white heavy check mark
      return u'\u2713';
    case U'\u274C':  // cross mark
      return u'\u2717';
    case U'\U0001F528':  // hammer
      return u'\u2692';
    case U'\U0001F3C1':  // chequered flag
      return u'\u2691';
    case U'\U0001F62C':  // grimacing face
    case U'\U0001F494':  // broken heart
      return u'!';
    case U'\U0001F600':  // grinning face
      return u'\u263A';
    default:
      return u'?';
  }
}

std::vector<ConsoleCell> ConsoleCells(std::string_view line, int width,
                                      std::uint16_t defaultAttributes) {
  std::vector<ConsoleCell> cells;
  if (width <= 0) return cells;
  cells.reserve(static_cast<size_t>(width));
  CellPen pen;
  auto* data = reinterpret_cast<const utf8proc_uint8_t*>(line.data());
  size_t pos = 0;
  while (pos < line.size() && static_cast<int>(cells.size()) < width) {
    // A length of zero means that no escape sequence starts here. Sequences other than SGR are
    // stepped over without a cell.
    if (size_t escape = style::detail::EscapeLength(line, pos)) {
      std::string_view sequence = line.substr(pos, escape);
      if (style::detail::IsSgr(sequence)) pen.Apply(sequence);
      pos += escape;
      continue;
    }
    auto cluster = style::detail::NextCluster(line, pos);
    // Only the cluster's first code point is decoded, as that is all a cell can show.
    utf8proc_int32_t first = 0;
    utf8proc_ssize_t firstLength =
        utf8proc_iterate(data + pos, static_cast<utf8proc_ssize_t>(line.size() - pos), &first);
    // The position moves on before any of the branches below, so each of them may continue without
    // stalling the loop.
    pos += cluster.length;
    if (cluster.width <= 0) continue;  // control bytes and lone marks take no cell
    const std::uint16_t attributes = pen.Attributes(defaultAttributes);
    // Bytes that are not valid UTF-8 show as one replacement character.
    if (firstLength <= 0) {
      cells.push_back({u'\uFFFD', attributes});
      continue;
    }
    // Code points above 0xFFFF need two UTF-16 units, and a surrogate alone is no character.
    bool holds = first <= 0xFFFF && !(first >= 0xD800 && first <= 0xDFFF);
    if (cluster.width == 1) {
      // A base character with marks: the base alone, as a cell holds one unit.
      cells.push_back({holds ? static_cast<char16_t>(first) : NarrowStandIn(first), attributes});
      continue;
    }
    // With width 10 and 9 cells filled, a wide character leaves a blank in the last cell.
    if (static_cast<int>(cells.size()) + 2 > width) {
      cells.push_back({u' ', attributes});  // half a wide character would not show
      continue;
    }
    // Wine's console draws a character given in two cells twice over
    // (it ignores the halves' flags), so two cells hold a stand-in and a blank.
    cells.push_back({NarrowStandIn(static_cast<char32_t>(first)), attributes});
    cells.push_back({u' ', attributes});
  }
  // This only ever pads, since the loop stops at width. The padding uses the defaults, so a
  // background colour still set at the end of the text does not run to the edge.
  cells.resize(static_cast<size_t>(width), ConsoleCell{u' ', defaultAttributes});
  return cells;
}

// Rows 3, 4 and 7 give two runs: one from row 3 with 2 * width cells, one from row 7 with width
// cells.
std::vector<CellRun> CellRuns(const std::vector<std::string>& lines, const std::vector<int>& rows,
                              int width, std::uint16_t defaultAttributes) {
  std::vector<CellRun> runs;
  if (width <= 0) return runs;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int row = rows[i];
    if (row < 0) continue;
    // A row joins the current run only when it directly follows the previous entry. The test for
    // no runs covers a first entry that was negative and skipped.
    if (runs.empty() || i == 0 || rows[i - 1] + 1 != row) runs.push_back({row, {}});
    std::string_view line;
    // A row past the end keeps the empty line and so becomes all blanks, which overwrites what
    // stood there.
    if (row < static_cast<int>(lines.size())) line = lines[static_cast<std::size_t>(row)];
    auto cells = ConsoleCells(line, width, defaultAttributes);
    runs.back().cells.insert(runs.back().cells.end(), cells.begin(), cells.end());
  }
  return runs;
}

}  // namespace ondra::tui
