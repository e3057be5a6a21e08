/*
 * Pins where Wrap breaks lines, which blanks it drops there and how open styles cross a break. The
 * table gives exact results, and a final test runs a long mixed text through several widths to
 * check that lines fit and no text is lost.
 */
#include <gtest/gtest.h>

#include "tui/style/style.h"

namespace ondra::tui::style {
namespace {

struct WrapCase {
  const char* name;
  std::string text;
  int width;
  std::string expected;
};
void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

class WrapTest : public testing::TestWithParam<WrapCase> {};

TEST_P(WrapTest, WrapsAtWidth) {
  const auto& c = GetParam();
  std::string wrapped = Wrap(c.text, c.width);
  EXPECT_EQ(wrapped, c.expected);
  // Width 0 means no wrapping, so there is no limit to check. The limit is never taken below 2
  // because a wide character cannot be split, even at width 1.
  if (c.width > 0) {
    EXPECT_LE(Width(wrapped), std::max(c.width, 2));
  }
}

// At width 10, "the quick" takes 9 cells and " brown" would make 15, so the break replaces the
// blank. A word longer than a line starts on a fresh one before it is cut: "ab abcdefgh" at 5
// leaves "ab" alone.
INSTANTIATE_TEST_SUITE_P(
    Texts, WrapTest,
    testing::Values(
        WrapCase{"fits", "short text", 20, "short text"},
        WrapCase{"words", "the quick brown fox jumps", 10, "the quick\nbrown fox\njumps"},
        WrapCase{"exact_fit", "abcde fghij", 5, "abcde\nfghij"},
        WrapCase{"long_word_broken", "abcdefghijkl", 5, "abcde\nfghij\nkl"},
        WrapCase{"long_word_after_text", "ab abcdefgh", 5, "ab\nabcde\nfgh"},
        WrapCase{"keeps_breaks", "a b\n\nc d", 3, "a b\n\nc d"},
        WrapCase{"keeps_indentation", "  indented", 20, "  indented"},
        WrapCase{"drops_blanks_at_break", "aaa    bbb", 5, "aaa\nbbb"},
        WrapCase{"cjk_by_cells", "日本語 日本語", 6, "日本語\n日本語"},
        WrapCase{"cjk_long_word", "日本語日本", 4, "日本\n語日\n本"},
        WrapCase{"emoji_not_split", "⚠️⚠️⚠️", 4, "⚠️⚠️\n⚠️"},
        WrapCase{"zwj_not_split", "a 👩‍👩‍👧 b", 3, "a\n👩‍👩‍👧\nb"},
        WrapCase{"no_width", "unchanged text", 0, "unchanged text"},
        // A style open at a break is closed and reopened on the next line.
        WrapCase{"style_across_break", "\x1b[1mbold words\x1b[0m", 5,
                 "\x1b[1mbold\x1b[0m\n\x1b[1mwords\x1b[0m"},
        WrapCase{"style_across_long_word", "\x1b[31mabcdef\x1b[0m", 3,
                 "\x1b[31mabc\x1b[0m\n\x1b[31mdef\x1b[0m"},
        // Escapes before a moved word go with it to the new line.
        WrapCase{"escape_travels_with_word", "ab \x1b[1mcdef\x1b[0m", 4, "ab\n\x1b[1mcdef\x1b[0m"},
        WrapCase{"closed_style_not_reopened", "\x1b[1mab\x1b[0m cd ef", 5,
                 "\x1b[1mab\x1b[0m cd\nef"}),
    [](const auto& info) { return info.param.name; });

TEST(WrapTest, EveryLineFitsAndTextSurvives) {
  std::string text;
  for (int i = 0; i < 50; ++i) text += "word" + std::to_string(i) + " \x1b[32mgreen\x1b[0m 日本 ";
  for (int width : {1, 3, 7, 20}) {
    std::string wrapped = Wrap(text, width);
    EXPECT_LE(Width(wrapped), std::max(width, 2)) << width;
    std::string plain = StripAnsi(wrapped), original = StripAnsi(text);
    // Wrap may swap blanks for breaks and repeat escapes, so only the remaining characters are
    // compared. Removing single bytes cannot damage the CJK text, as UTF-8 uses no ASCII bytes
    // inside longer characters.
    auto squash = [](std::string s) {
      std::erase_if(s, [](char c) { return c == ' ' || c == '\n'; });
      return s;
    };
    EXPECT_EQ(squash(plain), squash(original)) << width;
  }
}

}  // namespace
}  // namespace ondra::tui::style
