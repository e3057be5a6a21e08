/*
 * Pins how text is measured in terminal cells and how escapes are stripped and lines cut to a
 * width. Neither bytes nor code points give the right count, since escapes take no cells and a
 * cluster of several code points is measured as one unit.
 */
#include <gtest/gtest.h>

#include "tui/style/style.h"

namespace ondra::tui::style {
namespace {

struct WidthCase {
  const char* name;
  std::string text;
  int width;
};
void PrintTo(const WidthCase& c, std::ostream* os) { *os << c.name; }

class WidthTest : public testing::TestWithParam<WidthCase> {};

TEST_P(WidthTest, CountsCells) { EXPECT_EQ(Width(GetParam().text), GetParam().width); }

// Three CJK characters at 2 cells each make 6, while the family, five code points held together by
// joiners, takes 2 in all. Several lines count as wide as the widest, so "ab", "abcd", "abc" give
// 4. A byte that is not UTF-8 takes one cell. Its literal is split because a hex escape swallows
// every hex digit after it, the "b" included.
INSTANTIATE_TEST_SUITE_P(
    Texts, WidthTest,
    testing::Values(WidthCase{"empty", "", 0}, WidthCase{"ascii", "hello", 5},
                    WidthCase{"sgr_ignored", "\x1b[1;31mred\x1b[0m", 3},
                    WidthCase{"osc_ignored", "\x1b]8;;http://x\x07link\x1b]8;;\x07", 4},
                    WidthCase{"cjk", "日本語", 6}, WidthCase{"warning_with_selector", "⚠️", 2},
                    WidthCase{"zwj_family", "👩‍👩‍👧", 2}, WidthCase{"flag", "🇩🇪", 2},
                    WidthCase{"combining_accent", "e\xcc\x81", 1},
                    WidthCase{"box_drawing", "╭──╮", 4},
                    WidthCase{"widest_line", "ab\nabcd\nabc", 4},
                    WidthCase{"invalid_utf8",
                              "a\xff"
                              "b",
                              3}),
    [](const auto& info) { return info.param.name; });

TEST(StripAnsiTest, RemovesEverySequenceAndKeepsText) {
  // The title sequence goes together with its text, up to the closing \x07.
  EXPECT_EQ(StripAnsi("\x1b[1mbold\x1b[0m \x1b[38;2;1;2;3mrgb\x1b[m\x1b]0;title\x07!"),
            "bold rgb!");
  EXPECT_EQ(StripAnsi("plain ⚠️ text"), "plain ⚠️ text");
  // A sequence cut off by the end of the text is dropped too.
  EXPECT_EQ(StripAnsi("cut\x1b["), "cut");
  // A broken sequence stops at a control byte instead of swallowing text.
  EXPECT_EQ(StripAnsi("a\x1b[12\nb"), "a\nb");
  // A lone ESC does not join the sequence after it.
  EXPECT_EQ(StripAnsi("d\x1b\x1b[0mx"), "dx");
}

TEST(HeightTest, CountsLines) {
  // Height is the number of newlines plus one, so empty text still has one line.
  EXPECT_EQ(Height(""), 1);
  EXPECT_EQ(Height("a\nb"), 2);
  EXPECT_EQ(Height("a\n"), 2);
}

struct TruncateCase {
  const char* name;
  std::string text;
  int width;
  std::string expected;
};
void PrintTo(const TruncateCase& c, std::ostream* os) { *os << c.name; }

class TruncateTest : public testing::TestWithParam<TruncateCase> {};

// The limit applies to each line separately, and shorter lines are not padded up to it.
TEST_P(TruncateTest, CutsLinesToWidth) {
  EXPECT_EQ(Truncate(GetParam().text, GetParam().width), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TruncateTest,
    testing::Values(TruncateCase{"shorter", "abc", 5, "abc"},
                    TruncateCase{"cut", "abcdef", 3, "abc"},
                    TruncateCase{"each_line", "abcdef\nxy\n12345", 2, "ab\nxy\n12"},
                    // The reset after the cut is kept, so the style does not leak.
                    TruncateCase{"keeps_escapes", "\x1b[1mabcdef\x1b[0m", 2, "\x1b[1mab\x1b[0m"},
                    // A wide character that would straddle the edge is left out whole.
                    TruncateCase{"wide_at_edge", "a日本", 2, "a"},
                    TruncateCase{"emoji_cluster_whole", "👩‍👩‍👧x", 2,
                                 "👩‍👩‍👧"},
                    TruncateCase{"zero", "abc", 0, ""}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace ondra::tui::style
