/*
 * Checks the frame drawn around a wizard page: a title row with progress at its right edge, an
 * underline, the body, and the help pushed down to the last row of the terminal. Screens are built
 * for sizes given by the test and split into rows by Lines, so the expected rows can be found by
 * counting. The remaining tests cover the red error style and the size assumed when the terminal's
 * own cannot be read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console.h"
#include "tui/style/style.h"
#include "wizard/utils/layout.h"
#include "wizard/utils/terminal_size.h"

namespace ondra::wizard {
namespace {

// Keeps empty rows: a text ending in a line break gives an empty last row, and an empty text gives
// one empty row, so front() is valid on any result.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos) return lines;
    start = end + 1;
  }
}

// The length is compared first, since the subtraction would wrap around for a tail longer than the
// text.
bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

struct TitleCase {
  const char* label;
  int step;
  int total;
  std::string progress;
};
void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.label; }

class GetTitleTest : public ::testing::TestWithParam<TitleCase> {};

// The title is plain ASCII, so its size in bytes is also its width in columns, and exactly 100
// means the progress touches the right edge.
TEST_P(GetTitleTest, ProgressEndsAtTheRightEdge) {
  const TitleCase& c = GetParam();
  std::string title = GetTitle("Install - Installation method", c.step, c.total, 100);
  EXPECT_EQ(title.rfind("Install - Installation method", 0), 0u);
  if (c.progress.empty()) {
    EXPECT_EQ(title.find("Progress"), std::string::npos) << title;
  } else {
    EXPECT_TRUE(EndsWith(title, " " + c.progress)) << title;
  }
  EXPECT_EQ(title.size(), 100u);
  EXPECT_EQ(title.find('\n'), std::string::npos);
}

// Percentages are rounded to the nearest whole: 7 of 18 is 38.9 and gives 39, 6 of 18 is 33.3 and
// gives 33, and 1 of 8 is 12.5 and gives 13. A step or a total of -1 reads as interrupted, and 0
// of 0 shows no progress.
INSTANTIATE_TEST_SUITE_P(
    Cases, GetTitleTest,
    ::testing::Values(TitleCase{"seven_of_eighteen", 7, 18, "Progress: 39%"},
                      TitleCase{"six_of_eighteen", 6, 18, "Progress: 33%"},
                      TitleCase{"one_of_one", 1, 1, "Progress: 100%"},
                      TitleCase{"half_rounds_up", 1, 8, "Progress: 13%"},
                      TitleCase{"none", 0, 0, ""},
                      TitleCase{"step_interrupted", -1, 18, "Progress: Interrupted"},
                      TitleCase{"total_interrupted", 3, -1, "Progress: Interrupted"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(GetTitleTest, NoProgressIsTheTitlePaddedToTheWidth) {
  EXPECT_EQ(GetTitle("Welcome", 0, 0, 10), "Welcome   ");
}

// The title has 19 characters and the progress 13, too many for 20 columns. Neither part is cut
// and one blank still separates them, so the row comes out at 33.
TEST(GetTitleTest, TooWideStaysOneLineWithABlankBeforeTheProgress) {
  std::string title = GetTitle("A rather long title", 2, 4, 20);
  EXPECT_EQ(title, "A rather long title Progress: 50%");
  EXPECT_EQ(GetTitle("A rather long title", 0, 0, 5), "A rather long title");
}

struct LayoutCase {
  const char* label;
  ScreenSize size;
  std::string title;
  std::string body;
  std::string help;
};
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.label; }

class PrintWithLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// Under a title the body starts after the title rows, the underline and a blank row; without one
// it starts after a single blank row. The row count is asserted first because the help is then
// taken from the end by its number of rows.
TEST_P(PrintWithLayoutTest, HelpEndsOnTheLastRow) {
  const LayoutCase& c = GetParam();
  std::vector<std::string> screen = Lines(PrintWithLayout(c.title, c.body, c.help, c.size));
  std::vector<std::string> help = Lines(c.help);
  ASSERT_EQ(screen.size(), static_cast<size_t>(c.size.height));
  std::vector<std::string> bottom(screen.end() - static_cast<long>(help.size()), screen.end());
  EXPECT_EQ(bottom, help);
  std::vector<std::string> body = Lines(c.body);
  size_t bodyStart = c.title.empty() ? 1 : Lines(c.title).size() + 2;
  EXPECT_EQ(screen[bodyStart], body.front());
  if (!c.title.empty()) {
    EXPECT_EQ(screen[bodyStart - 2], std::string(static_cast<size_t>(c.size.width), '_'));
  }
}

// In "exactly_full" the title, underline, blank row, three body rows and one help row make seven,
// so no filler row is left between body and help.
INSTANTIATE_TEST_SUITE_P(
    Sizes, PrintWithLayoutTest,
    ::testing::Values(
        LayoutCase{"standard", {100, 30}, "Title", "body line", "help"},
        LayoutCase{"small", {20, 8}, "T", "one\ntwo", "help"},
        LayoutCase{"tall_help", {60, 40}, "Title", "a\nb\nc", "help one\nhelp two\nhelp three"},
        LayoutCase{"no_title", {40, 12}, "", "body", "help"},
        LayoutCase{"exactly_full", {30, 7}, "T", "a\nb\nc", "h"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(PrintWithLayoutTest, TitleIsUnderlinedAndFollowedByABlankLine) {
  EXPECT_EQ(PrintWithLayout("T", "b", "h", {4, 6}), "T\n____\n\nb\n\nh");
  EXPECT_EQ(PrintWithLayout("", "b", "h", {4, 4}), "\nb\n\nh");
}

TEST(PrintWithLayoutTest, OverflowAddsAsManyBlankLinesAsItOverflows) {
  // Six counted rows on a four-row terminal: |4 - 6| = 2 breaks of filler.
  std::string screen = PrintWithLayout("T", "a\nb\nc", "h", {4, 4});
  // The first break ends the row of "c" and the second leaves one blank row, so the screen has
  // eight rows and is taller than the terminal.
  EXPECT_EQ(screen, "T\n____\n\na\nb\nc\n\nh");
}

// The sequence looked for sets a 24-bit foreground of 255, 0, 0, which appears only under the true
// colour profile. The old profile is restored before the checks.
TEST(ErrorStyleTest, RendersInRed) {
  tui::style::Profile before = tui::style::ColorProfile();
  tui::style::SetColorProfile(tui::style::Profile::TrueColor);
  std::string styled = ErrorStyle("bad host");
  tui::style::SetColorProfile(before);
  EXPECT_NE(styled.find("38;2;255;0;0"), std::string::npos) << styled;
  EXPECT_EQ(tui::style::StripAnsi(styled), "bad host");
}

// The fallback applies only when standard output is not a terminal, as when a test runner captures
// it; on a real terminal the true size would be read, so the test is skipped.
TEST(TerminalSizeTest, UnreadableSizeCountsAsHundredByThirty) {
  if (platform::IsTerminal(platform::Stream::Out)) GTEST_SKIP() << "standard output is a terminal";
  EXPECT_EQ(GetTerminalWidth(), 100);
  EXPECT_EQ(GetTerminalHeight(), 30);
  ScreenSize size = CurrentScreenSize();
  EXPECT_EQ(size.width, 100);
  EXPECT_EQ(size.height, 30);
}

}  // namespace
}  // namespace ondra::wizard
