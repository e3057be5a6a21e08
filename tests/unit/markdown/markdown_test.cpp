/*
 * Renders small Markdown documents and compares the terminal text, either with escape codes
 * stripped to check layout or with them kept to check styling. The colour profile is process-wide
 * state that Render depends on, so the fixture resets it around each test and tests that need
 * colour raise it themselves. Width checks measure the output against the wrap width, margin
 * included.
 */
#include <gtest/gtest.h>

#include "tui/markdown/markdown.h"
#include "tui/style/style.h"

namespace ondra::tui::markdown {
namespace {

class MarkdownTest : public testing::Test {
 protected:
  void SetUp() override { style::SetColorProfile(style::Profile::Ascii); }
  // Resets after the test too, so a raised profile does not leak into other tests in the same
  // process.
  void TearDown() override { style::SetColorProfile(style::Profile::Ascii); }

  static std::string Plain(std::string_view md, Options options) {
    auto rendered = Render(md, options);
    // A failed render is reported here and then becomes an empty string, so the caller's
    // comparison runs without touching a missing value.
    EXPECT_TRUE(rendered.has_value());
    return style::StripAnsi(rendered.value_or(""));
  }
  static Options Narrow(int wrap = 30, int margin = 0) {
    Options options;
    options.wordWrap = wrap;
    options.margin = margin;
    return options;
  }
};

struct GoldenCase {
  const char* name;
  std::string markdown;
  std::string expected;
};
void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class GoldenTest : public MarkdownTest, public testing::WithParamInterface<GoldenCase> {};

// The same text layout must come out of both standard styles and the plain one.
TEST_P(GoldenTest, RendersLayout) {
  // Three styles by two profiles make six renders per document, which must agree once the escapes
  // are stripped.
  for (auto name : {StyleName::Dark, StyleName::Light, StyleName::Plain}) {
    for (auto profile : {style::Profile::Ascii, style::Profile::TrueColor}) {
      style::SetColorProfile(profile);
      Options options = Narrow();
      options.style = name;
      EXPECT_EQ(Plain(GetParam().markdown, options), GetParam().expected)
          << static_cast<int>(name) << "/" << static_cast<int>(profile);
    }
  }
}

// Expected texts assume the default 30 columns. "The quick brown fox jumps over" is exactly 30
// wide, so the break falls right after it. In the code block, the tab becomes four spaces after an
// indent of two. In the last case the escape and bell bytes vanish, while the printable "[31m"
// stays.
INSTANTIATE_TEST_SUITE_P(
    Documents, GoldenTest,
    testing::Values(
        GoldenCase{"paragraphs_wrap",
                   "The quick brown fox jumps over the lazy dog twice.\n\nSecond one.",
                   "The quick brown fox jumps over\nthe lazy dog twice.\n\nSecond one."},
        GoldenCase{"soft_break_is_blank", "one\ntwo", "one two"},
        GoldenCase{"hard_break", "one  \ntwo", "one\ntwo"},
        GoldenCase{"emphasis_text_kept", "*a* **b** `c`", "a b c"},
        GoldenCase{"heading_levels", "## Sub\n\ntext", "## Sub\n\ntext"},
        GoldenCase{"nested_lists", "- a\n- b\n  - c\n  - d\n- e", "• a\n• b\n  • c\n  • d\n• e"},
        GoldenCase{"ordered_list", "3. x\n4. y", "3. x\n4. y"},
        GoldenCase{"loose_list", "- a\n\n- b", "• a\n\n• b"},
        GoldenCase{"list_item_wraps_under_text", "- alpha beta gamma delta epsilon zeta",
                   "• alpha beta gamma delta\n  epsilon zeta"},
        GoldenCase{"quote", "> quoted\n>\n> more", "│ quoted\n│\n│ more"},
        GoldenCase{"code_block", "```\nx = 1\n\ty\n```", "  x = 1\n      y"},
        GoldenCase{"rule", "a\n\n---\n\nb",
                   "a\n\n" +
                       [] {
                         // The line character takes several bytes in UTF-8, so the rule is built
                         // by appending strings, 30 times to match the wrap width.
                         std::string r;
                         for (int i = 0; i < 30; ++i) r += "─";
                         return r;
                       }() +
                       "\n\nb"},
        GoldenCase{"link_text_and_address", "see [docs](http://d.io)", "see docs http://d.io"},
        GoldenCase{"autolink_once", "<http://d.io>", "http://d.io"},
        GoldenCase{"entities", "a &amp; b &lt; &#65; &#x263A;", "a & b < A ☺"},
        GoldenCase{"table", "| a | bb |\n|---|---:|\n| 1 | 2 |", "a │ bb\n──┼───\n1 │  2"},
        GoldenCase{"control_characters_dropped", "red \x1b[31mtext\x07", "red [31mtext"}),
    [](const auto& info) { return info.param.name; });

TEST_F(MarkdownTest, FirstHeadingShowsHashesWithoutColour) {
  Options options = Narrow();
  EXPECT_EQ(Plain("# Title", options), "# Title");
  style::SetColorProfile(style::Profile::Ansi256);
  // With colour, the hashes give way to a space on both sides of the title.
  EXPECT_EQ(Plain("# Title", options), " Title ");
}

TEST_F(MarkdownTest, MarginIndentsEveryLineAndNarrowsWrap) {
  // The margin counts towards the 11 columns: "  aaa bbb ccc" would need 13, so "ccc" moves down.
  // The blank line between blocks gets no indent.
  EXPECT_EQ(Plain("aaa bbb ccc\n\n- x", Narrow(11, 2)), "  aaa bbb\n  ccc\n\n  • x");
}

TEST_F(MarkdownTest, PreserveNewLinesKeepsLogLines) {
  Options options = Narrow(0, 0);
  options.preserveNewLines = true;
  EXPECT_EQ(Plain("12:00 start\n12:01 step one\n12:02 done", options),
            "12:00 start\n12:01 step one\n12:02 done");
  // With the option off, the same kind of line break becomes a space.
  options.preserveNewLines = false;
  EXPECT_EQ(Plain("12:00 start\n12:01 done", options), "12:00 start 12:01 done");
}

TEST_F(MarkdownTest, TableIsCutToWrapWidth) {
  std::string md =
      "| name | description |\n|---|---|\n| x | a very long description that goes on |";
  std::string out = Plain(md, Narrow(20));
  EXPECT_LE(style::Width(out), 20);
  EXPECT_NE(out.find("name"), std::string::npos);
  // Cutting keeps the start of the long cell.
  EXPECT_NE(out.find("a very"), std::string::npos);
}

TEST_F(MarkdownTest, NoLineIsWiderThanTheWrapWidth) {
  std::string md =
      "# A heading that is rather long indeed\n\n"
      "> a quote with - a list\n>\n> - item one that wraps around the width\n\n"
      "1. first item with `code` and a [link](http://example.com/a/very/long/address)\n"
      "   - nested item with supercalifragilisticexpialidocious words\n\n"
      "```\nsome code that is longer than the width of the text here\n```\n";
  // Widths 1 and 3 leave almost no room beside the margin of 1, and the 34-letter word fits only
  // in the widest setting, so words have to be split as well.
  for (int wrap : {1, 3, 12, 20, 40}) {
    for (auto profile : {style::Profile::Ascii, style::Profile::TrueColor}) {
      style::SetColorProfile(profile);
      auto out = Render(md, Narrow(wrap, 1));
      ASSERT_TRUE(out);
      EXPECT_LE(style::Width(*out), wrap) << wrap << "\n" << style::StripAnsi(*out);
    }
  }
}

// Exact output where styling is the point.
TEST_F(MarkdownTest, DarkStyleGolden) {
  style::SetColorProfile(style::Profile::Ansi256);
  Options options = Narrow(40, 0);
  // Ending the inner italic resets all styling, so bold is switched on again and, with no bold
  // text left, reset at once. That explains the "\x1b[0m\x1b[1m\x1b[0m" run.
  EXPECT_EQ(*Render("# Hi\n\nsome **bold *both*** and `x`", options),
            "\x1b[1m\x1b[38;5;228m\x1b[48;5;63m Hi \x1b[0m\n"
            "\n"
            "some \x1b[1mbold \x1b[3mboth\x1b[0m\x1b[1m\x1b[0m and "
            "\x1b[38;5;203m\x1b[48;5;236mx\x1b[0m");
}

TEST_F(MarkdownTest, LightStyleAndLinkUnderline) {
  style::SetColorProfile(style::Profile::Ansi256);
  Options options = Narrow(60, 0);
  options.style = StyleName::Light;
  EXPECT_EQ(*Render("## H\n\n[a](u)", options),
            "\x1b[1m\x1b[38;5;27m## H\x1b[0m\n"
            "\n"
            "\x1b[1m\x1b[38;5;36ma\x1b[0m \x1b[4m\x1b[38;5;36mu\x1b[0m");
  // Only the address loses its underline code; the bold link text is unchanged.
  options.underlineLinks = false;
  EXPECT_EQ(*Render("[a](u)", options), "\x1b[1m\x1b[38;5;36ma\x1b[0m \x1b[38;5;36mu\x1b[0m");
}

TEST_F(MarkdownTest, PlainStyleEmitsNoEscapes) {
  // The richest profile is set so that the absence of escapes must come from the plain style.
  style::SetColorProfile(style::Profile::TrueColor);
  Options options = Narrow();
  options.style = StyleName::Plain;
  auto out = Render("# T\n\n*a* **b** `c` [d](e)\n\n> q\n\n| x |\n|---|\n| y |", options);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->find('\x1b'), std::string::npos);
}

TEST_F(MarkdownTest, StandardStyleFollowsBackground) {
  EXPECT_EQ(StandardStyleFor(true), StyleName::Dark);
  EXPECT_EQ(StandardStyleFor(false), StyleName::Light);
}

TEST_F(MarkdownTest, EmptyDocument) {
  // Default options are used here, and blank input must still give no output, not even a margin or
  // a newline.
  EXPECT_EQ(*Render("", Options{}), "");
  EXPECT_EQ(*Render("\n\n  \n", Options{}), "");
}

}  // namespace
}  // namespace ondra::tui::markdown
