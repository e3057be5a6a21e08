/*
 * Checks that a viewport shows a window of fixed size over its content and keeps the scroll offset
 * between 0 and the number of lines that do not fit. Content is set first, then keys or direct
 * calls move the offset, and the tests read it back or compare the whole view, padding included.
 */
#include "tui/widgets/viewport.h"

#include "widget_test_util.h"

namespace ondra::tui::widgets {
namespace {

using testing::Press;

std::string NumberedLines(int count) {
  std::string text;
  // The break goes between numbers and not after the last, so the text has exactly count lines.
  for (int i = 1; i <= count; ++i) text += (i > 1 ? "\n" : "") + std::to_string(i);
  return text;
}

class ViewportTest : public testing::WidgetTest {
 protected:
  static Viewport TenLinesInFive() {
    // Ten lines in five rows make 5 the largest offset, which the expected values below rest on.
    Viewport viewport(ViewportOptions{.width = 4, .height = 5});
    viewport.SetContent(NumberedLines(10));
    return viewport;
  }
};

TEST_F(ViewportTest, KeysScrollWithinBounds) {
  struct Case {
    std::vector<std::string> keys;
    int offset;
  };
  // A page is five lines and ctrl+d moves half of that, rounded down to 2. A second pgdown stays
  // at 5, and keys without a binding leave the offset at 0.
  const Case cases[] = {
      {{"down"}, 1},       {{"j", "j"}, 2},           {{"up"}, 0},
      {{"pgdown"}, 5},     {{"pgdown", "pgdown"}, 5}, {{"pgdown", "pgup"}, 0},
      {{"pagedown"}, 5},   {{"ctrl+d"}, 2},           {{"ctrl+d", "ctrl+d", "ctrl+u"}, 2},
      {{"end"}, 5},        {{"end", "k"}, 4},         {{"end", "home"}, 0},
      {{"enter", "x"}, 0},
  };
  for (const auto& c : cases) {
    Viewport viewport = Press(TenLinesInFive(), c.keys);
    EXPECT_EQ(viewport.YOffset(), c.offset) << ::testing::PrintToString(c.keys);
  }
}

TEST_F(ViewportTest, ReportsPosition) {
  Viewport viewport = TenLinesInFive();
  EXPECT_TRUE(viewport.AtTop());
  EXPECT_FALSE(viewport.AtBottom());
  EXPECT_DOUBLE_EQ(viewport.ScrollPercent(), 0.0);
  EXPECT_EQ(viewport.TotalLineCount(), 10);
  EXPECT_EQ(viewport.VisibleLineCount(), 5);
  viewport.LineDown(2);
  // The share is taken of the largest offset, not of the line count: 2 of 5 is 0.4.
  EXPECT_DOUBLE_EQ(viewport.ScrollPercent(), 0.4);
  viewport.GotoBottom();
  EXPECT_TRUE(viewport.AtBottom());
  EXPECT_EQ(viewport.YOffset(), 5);
  EXPECT_DOUBLE_EQ(viewport.ScrollPercent(), 1.0);
  viewport.GotoTop();
  EXPECT_EQ(viewport.YOffset(), 0);
}

TEST_F(ViewportTest, ShortContentFitsAndDoesNotScroll) {
  Viewport viewport(ViewportOptions{.width = 3, .height = 4});
  viewport.SetContent("a\nb");
  viewport = Press(viewport, {"down", "pgdown"});
  EXPECT_EQ(viewport.YOffset(), 0);
  EXPECT_TRUE(viewport.AtBottom());
  EXPECT_EQ(viewport.VisibleLineCount(), 2);
  EXPECT_EQ(viewport.View(), "a  \nb  \n   \n   ");
}

TEST_F(ViewportTest, ViewShowsHeightLinesCutAndPaddedToWidth) {
  Viewport viewport(ViewportOptions{.width = 3, .height = 2});
  viewport.SetContent("abcdef\nxy\nlast");
  viewport.LineDown(1);
  EXPECT_EQ(viewport.View(), "xy \nlas");
}

TEST_F(ViewportTest, TabsAreExpandedSoLinesKeepTheirWidth) {
  Viewport viewport(ViewportOptions{.width = 12, .height = 2});
  // Tab stops are eight columns apart, so "b" and "c" both start at column 8. Of the second line
  // only "cdef" fits in the twelve columns.
  viewport.SetContent("a\tb\n\tcdefghijkl");
  EXPECT_EQ(viewport.View(), "a       b   \n        cdef");
}

TEST_F(ViewportTest, ShrinkingContentOrHeightKeepsOffsetValid) {
  Viewport viewport = TenLinesInFive();
  viewport.GotoBottom();
  // Seven lines in five rows allow an offset of at most 2, so the old 5 is pulled back. With seven
  // rows everything fits and it drops to 0.
  viewport.SetContent(NumberedLines(7));
  EXPECT_EQ(viewport.YOffset(), 2);
  viewport.SetHeight(7);
  EXPECT_EQ(viewport.YOffset(), 0);
}

TEST_F(ViewportTest, BorderAndPaddingShrinkTheVisibleArea) {
  style::Style frame = style::Style().SetBorder(style::RoundedBorder()).PaddingRight(2);
  Viewport viewport(ViewportOptions{.width = 9, .height = 5, .style = frame});
  viewport.SetContent(NumberedLines(10));
  // Two border columns and two of padding leave 9 - 4 = 5, and two border rows leave 5 - 2 = 3.
  // The bottom offset follows from the inner height: 10 - 3 = 7, so "8" is the first line shown.
  EXPECT_EQ(viewport.ContentWidth(), 5);
  EXPECT_EQ(viewport.ContentHeight(), 3);
  viewport.GotoBottom();
  EXPECT_EQ(viewport.YOffset(), 7);
  EXPECT_EQ(viewport.View(),
            "╭───────╮\n"
            "│8      │\n"
            "│9      │\n"
            "│10     │\n"
            "╰───────╯");
}

}  // namespace
}  // namespace ondra::tui::widgets
