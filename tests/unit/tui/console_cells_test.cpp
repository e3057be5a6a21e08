/*
 * Checks how lines of text with terminal escape sequences turn into console cells, each a UTF-16
 * character with a colour attribute. Two tests look at single lines, first with many kinds of
 * styling on a grey default, then with a different default. The last one passes several lines and
 * a list of changed rows, and checks how those rows are grouped into runs and that the cells keep
 * their colours.
 */
#include "tui/console_cells.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace ondra::tui {
namespace {

// The low hex digit is the text colour and the high one the background. Within a digit blue is 1,
// green 2, red 4 and bright 8, so escape colour 31 (red) is 0x04 while 34 (blue) would be 0x01.
constexpr std::uint16_t kGrey = 0x07;  // the console's usual grey on black

// The length of text is also the expected number of cells, blanks included.
struct CellCase {
  const char* name;
  std::string line;
  int width;
  std::u16string text;                    // every cell
  std::vector<std::uint16_t> attributes;  // the first cells; the rest kGrey
};

TEST(ConsoleCells, StyledLinesBecomeCellsWithConsoleAttributes) {
  // Some values worked out: bold green is 0x02 plus 8, so 0x0A; a blue background under the
  // default grey text is 0x10 plus 0x07, so 0x17; reverse turns 0x07 into 0x70. Palette entry 196
  // is the cube's pure red, hence bright red 0x0C. A wide character fills two cells, so after "ab"
  // at width 3 it no longer fits and a blank takes the last cell. The literal after \x07 is split
  // because the hex escape would otherwise swallow the b.
  for (const auto& c : std::vector<CellCase>{
           {"padded to the width", "ab", 4, u"ab  ", {kGrey, kGrey, kGrey, kGrey}},
           {"cut at the width", "abcdef", 3, u"abc", {}},
           {"a named colour, then reset", "\x1b[31mR\x1b[0mx", 3, u"Rx ", {0x04, kGrey}},
           {"a bright colour", "\x1b[91mR", 1, u"R", {0x0C}},
           {"bold brightens until normal", "\x1b[1mB\x1b[22mn", 2, u"Bn", {0x0F, kGrey}},
           {"bold on a colour", "\x1b[1;32mG", 1, u"G", {0x0A}},
           {"reverse swaps the colours", "\x1b[7mV\x1b[27mv", 2, u"Vv", {0x70, kGrey}},
           {"a background", "\x1b[44mB\x1b[49mb", 2, u"Bb", {0x17, kGrey}},
           {"256 colours: the cube", "\x1b[38;5;196mX", 1, u"X", {0x0C}},
           {"256 colours: the first sixteen", "\x1b[38;5;4mX", 1, u"X", {0x01}},
           {"256 colours: the greys", "\x1b[38;5;244mX", 1, u"X", {0x08}},
           {"true colour", "\x1b[38;2;255;0;0mX", 1, u"X", {0x0C}},
           {"true colour, background", "\x1b[48;2;0;0;128mX", 1, u"X", {0x17}},
           {"default colour again", "\x1b[31ma\x1b[39mb", 2, u"ab", {0x04, kGrey}},
           {"an empty parameter resets", "\x1b[31ma\x1b[mb", 2, u"ab", {0x04, kGrey}},
           {"other sequences take no cell",
            "\x1b[2Ka\x1b]8;;x\x07"
            "b",
            2,
            u"ab",
            {}},
           {"a wide character: its stand-in and a blank",
            "\u2705x\u274C",
            5,
            u"\u2713 x\u2717 ",
            {}},
           {"a wide character without a look-alike", "\u4E16!", 3, u"? !", {}},
           {"an emoji beyond the first plane: stand-in and blank",
            "\U0001F528 go",
            6,
            u"\u2692  go ",
            {}},
           {"an unknown one: a question mark", "\U0001F680", 2, u"? ", {}},
           {"a wide character that would cross the edge", "ab\u2705", 3, u"ab ", {}},
           {"the emoji form of a narrow character", "\u2764\uFE0F!", 3, u"? !", {}},
           {"a base with a mark: the base", "e\u0301t", 2, u"et", {}},
           {"a wide character's colour on both its cells",
            "\x1b[31m\u2705",
            2,
            u"\u2713 ",
            {0x04, 0x04}},
           {"invalid UTF-8", "\xff", 1, u"\uFFFD", {}},
           {"a box-drawing line", "\u256d\u2500\u256e", 3, u"\u256d\u2500\u256e", {}},
           {"no width, no cells", "abc", 0, u"", {}},
       }) {
    SCOPED_TRACE(c.name);
    auto cells = ConsoleCells(c.line, c.width, kGrey);
    std::u16string text;
    for (const auto& cell : cells) text += cell.character;
    EXPECT_EQ(text, c.text);
    // A wrong count ends the whole test here, so the cases after it do not run.
    ASSERT_EQ(cells.size(), c.text.size());
    for (size_t i = 0; i < cells.size(); ++i) {
      // Cells beyond the listed attributes, padding among them, must have the default.
      std::uint16_t want = i < c.attributes.size() ? c.attributes[i] : kGrey;
      EXPECT_EQ(cells[i].attributes, want) << "cell " << i;
    }
  }
}

TEST(ConsoleCells, UnstyledCellsTakeTheConsolesOwnColours) {
  constexpr std::uint16_t kBlueOnWhite = 0xF1;
  // The default is 0xF1. Red replaces only the low digit, giving 0xF4, and reverse then swaps the
  // digits to 0x4F.
  auto cells = ConsoleCells("a\x1b[31mb\x1b[7mc", 4, kBlueOnWhite);
  ASSERT_EQ(cells.size(), 4u);
  EXPECT_EQ(cells[0].attributes, kBlueOnWhite);
  EXPECT_EQ(cells[1].attributes, 0xF4);  // red on the console's white
  EXPECT_EQ(cells[2].attributes, 0x4F);  // reversed
  // Padding takes the default even though red and reverse are still on when the line ends.
  EXPECT_EQ(cells[3].attributes, kBlueOnWhite);
}

// Each run: its first row and its rows' text, a row's cells after another's.
struct RunText {
  int firstRow;
  std::u16string text;
  bool operator==(const RunText&) const = default;
};

// GoogleTest finds this through the namespace of RunText and uses it to describe runs in failure
// messages.
void PrintTo(const RunText& run, std::ostream* out) {
  *out << run.firstRow << ":" << run.text.size() << " cells";
}

TEST(ConsoleCells, ChangedRowsAreWrittenInRunsOfConsecutiveRows) {
  const std::vector<std::string> lines{"a", "\x1b[31mb", "c", "d", "e"};
  struct Case {
    const char* name;
    std::vector<int> rows;
    std::vector<RunText> runs;
  };
  // At width 2 every row gives two cells, so "a" appears as "a ". Rows 4 to 6 make one run of six
  // cells: "e " from the last line, then four blanks for the two rows that have no line.
  for (const auto& c : std::vector<Case>{
           {"no row", {}, {}},
           {"one row", {2}, {{2, u"c "}}},
           {"every row, one run", {0, 1, 2, 3, 4}, {{0, u"a b c d e "}}},
           {"gaps split the runs", {0, 1, 3, 4}, {{0, u"a b "}, {3, u"d e "}}},
           {"rows past the lines are blank", {4, 5, 6}, {{4, u"e     "}}},
           {"lone rows", {0, 2, 4}, {{0, u"a "}, {2, u"c "}, {4, u"e "}}},
       }) {
    SCOPED_TRACE(c.name);
    std::vector<RunText> runs;
    for (const auto& run : CellRuns(lines, c.rows, 2, kGrey)) {
      std::u16string text;
      for (const auto& cell : run.cells) text += cell.character;
      runs.push_back({run.firstRow, text});
    }
    EXPECT_EQ(runs, c.runs);
  }
  // The cells are each line's own, colours included.
  auto runs = CellRuns(lines, {0, 1}, 2, kGrey);
  ASSERT_EQ(runs.size(), 1u);
  ASSERT_EQ(runs[0].cells.size(), 4u);
  // Cells 0 and 1 belong to row 0, cells 2 and 3 to row 1, so this is the red b and the next its
  // padding.
  EXPECT_EQ(runs[0].cells[2].attributes, 0x04);
  EXPECT_EQ(runs[0].cells[3].attributes, kGrey);
}

}  // namespace
}  // namespace ondra::tui
