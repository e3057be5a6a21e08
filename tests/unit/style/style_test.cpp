/*
 * Pins the exact output of Style and of the two join functions, escape bytes and padding included.
 * The colour profile and the dark-background flag are shared by the whole process, so the fixture
 * sets both to known values around each test, and a test that wants colour picks its profile
 * before rendering. Under the Ascii profile no escapes are written, which lets the layout and join
 * tables compare plain text.
 */
#include <gtest/gtest.h>

#include "tui/style/style.h"

namespace ondra::tui::style {
namespace {

// Resets the process-wide profile and background after each test.
class StyleTest : public testing::Test {
 protected:
  void SetUp() override {
    SetColorProfile(Profile::Ascii);
    SetDarkBackground(true);
  }
  void TearDown() override {
    SetColorProfile(Profile::Ascii);
    SetDarkBackground(true);
  }
};

struct SgrCase {
  const char* name;
  Profile profile;
  Color color;
  std::string expected;  // Render("x") with the colour as foreground
};
void PrintTo(const SgrCase& c, std::ostream* os) { *os << c.name; }

// Takes its parameter through WithParamInterface because StyleTest already derives from
// testing::Test; TestWithParam would bring in that base a second time.
class ForegroundTest : public StyleTest, public testing::WithParamInterface<SgrCase> {};

TEST_P(ForegroundTest, DegradesToProfile) {
  // The case's colour was built before this line, so fitting it to the profile cannot happen when
  // a Color is constructed.
  SetColorProfile(GetParam().profile);
  EXPECT_EQ(Style().Foreground(GetParam().color).Render("x"), GetParam().expected);
}

// In 256 colours, #FF0000 is the cube entry 16 + 36*5 = 196, and #808080 is the grey 244, whose
// level is 8 + 10*12 = 128. In 16 colours, full red becomes the bright code 91 while the
// half-strength blue #000080 becomes 34. A palette index is kept as an index under TrueColor and
// reduced under Ansi. An empty, malformed or out-of-range colour leaves the text bare, without
// even a reset.
INSTANTIATE_TEST_SUITE_P(
    Profiles, ForegroundTest,
    testing::Values(
        SgrCase{"hex_truecolor", Profile::TrueColor, "#FF8000", "\x1b[38;2;255;128;0mx\x1b[0m"},
        SgrCase{"hex_256", Profile::Ansi256, "#FF0000", "\x1b[38;5;196mx\x1b[0m"},
        SgrCase{"hex_grey_256", Profile::Ansi256, "#808080", "\x1b[38;5;244mx\x1b[0m"},
        SgrCase{"hex_16", Profile::Ansi, "#FF0000", "\x1b[91mx\x1b[0m"},
        SgrCase{"hex_16_dark", Profile::Ansi, "#000080", "\x1b[34mx\x1b[0m"},
        SgrCase{"palette_truecolor", Profile::TrueColor, "214", "\x1b[38;5;214mx\x1b[0m"},
        SgrCase{"palette_16_low", Profile::Ansi, "1", "\x1b[31mx\x1b[0m"},
        SgrCase{"palette_16_high", Profile::Ansi, "196", "\x1b[91mx\x1b[0m"},
        SgrCase{"ascii_none", Profile::Ascii, "#FF0000", "x"},
        SgrCase{"empty_colour", Profile::TrueColor, "", "x"},
        SgrCase{"invalid_colour", Profile::TrueColor, "#GG0000", "x"},
        SgrCase{"out_of_range", Profile::TrueColor, "300", "x"}),
    [](const auto& info) { return info.param.name; });

TEST_F(StyleTest, AttributesAndBackground) {
  SetColorProfile(Profile::TrueColor);
  // Each attribute opens with a sequence of its own, and one reset closes them all.
  EXPECT_EQ(Style().Bold().Italic().Render("x"), "\x1b[1m\x1b[3mx\x1b[0m");
  EXPECT_EQ(Style().Faint().Underline().Background("#000000").Render("x"),
            "\x1b[2m\x1b[4m\x1b[48;2;0;0;0mx\x1b[0m");
  SetColorProfile(Profile::Ascii);
  // Ascii drops attributes as well as colours.
  EXPECT_EQ(Style().Bold().Underline().Render("x"), "x");
}

TEST_F(StyleTest, StyleCarriesOnAfterInnerReset) {
  SetColorProfile(Profile::TrueColor);
  std::string inner = Style().Italic().Render("in");
  // The reset that ends the inner italic also ends the outer bold, so Render has to write the bold
  // sequence again after it; otherwise "b" would come out plain.
  EXPECT_EQ(Style().Bold().Render("a" + inner + "b"), "\x1b[1ma\x1b[3min\x1b[0m\x1b[1mb\x1b[0m");
}

TEST_F(StyleTest, AdaptiveColourFollowsBackground) {
  SetColorProfile(Profile::Ansi256);
  // The first value is for light backgrounds, the second for dark ones. The same Style object is
  // rendered under both, so the flag must be read in Render and not stored when the style is
  // built.
  Style warning = Style().Foreground(Color::Adaptive("130", "214"));
  SetDarkBackground(true);
  EXPECT_EQ(warning.Render("w"), "\x1b[38;5;214mw\x1b[0m");
  SetDarkBackground(false);
  EXPECT_EQ(warning.Render("w"), "\x1b[38;5;130mw\x1b[0m");
  EXPECT_TRUE(Color::Adaptive("", "").empty());
}

struct LayoutCase {
  const char* name;
  Style style;
  std::string text;
  std::string expected;
};
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class LayoutTest : public StyleTest, public testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTest, RendersBlock) {
  EXPECT_EQ(GetParam().style.Render(GetParam().text), GetParam().expected);
}

// Four-value calls go top, right, bottom, left, as do the border flags. Padding(1, 2, 1, 1) around
// "ab" thus gives rows of 1 + 2 + 2 = 5 cells. Width includes padding: with Width(6) and 2 cells
// on the left, 4 remain for text, so "ab cd" at 5 cells must break. Centring "ab" in 6 leaves 4
// spare cells, 2 on each side. Corners are drawn only where two shown sides meet.
INSTANTIATE_TEST_SUITE_P(
    Blocks, LayoutTest,
    testing::Values(
        LayoutCase{"plain", Style(), "ab", "ab"},
        LayoutCase{"lines_padded_to_widest", Style(), "a\nbcd", "a  \nbcd"},
        LayoutCase{"padding", Style().Padding(1, 2, 1, 1), "ab", "     \n ab  \n     "},
        LayoutCase{"width_pads", Style().Width(5), "ab", "ab   "},
        LayoutCase{"width_wraps", Style().Width(5), "ab cd ef", "ab cd\nef   "},
        LayoutCase{"width_counts_padding", Style().Width(6).PaddingLeft(2), "ab cd ef",
                   "  ab  \n  cd  \n  ef  "},
        LayoutCase{"align_center", Style().Width(6).AlignHorizontal(Align::Center), "ab", "  ab  "},
        LayoutCase{"align_right", Style().Width(4).AlignHorizontal(Align::Right), "ab\nc",
                   "  ab\n   c"},
        LayoutCase{"height", Style().Height(3), "ab", "ab\n  \n  "},
        LayoutCase{"max_width", Style().MaxWidth(2), "abcd\nefgh", "ab\nef"},
        LayoutCase{"max_height", Style().MaxHeight(2), "a\nb\nc", "a\nb"},
        LayoutCase{"margin", Style().Margin(1, 1, 0, 2), "ab", "     \n  ab "},
        LayoutCase{"tabs_expanded", Style(), "\tx", "    x"},
        LayoutCase{"rounded_border", Style().SetBorder(RoundedBorder()), "ab\nc",
                   "╭──╮\n│ab│\n│c │\n╰──╯"},
        LayoutCase{"normal_border_padding", Style().SetBorder(NormalBorder()).PaddingRight(1), "ab",
                   "┌───┐\n│ab │\n└───┘"},
        LayoutCase{"left_border_only", Style().SetBorder(NormalBorder(), false, false, false, true),
                   "a\nb", "│a\n│b"},
        LayoutCase{"top_and_bottom_only",
                   Style().SetBorder(RoundedBorder(), true, false, true, false), "ab",
                   "──\nab\n──"}),
    [](const auto& info) { return info.param.name; });

TEST_F(StyleTest, BorderForegroundPaintsOnlyTheBorder) {
  SetColorProfile(Profile::Ansi256);
  std::string out = Style().SetBorder(NormalBorder()).BorderForeground("63").Render("a");
  // Both horizontal edges are painted as whole lines, but each side bar gets its own start and
  // reset, so the "a" between them stays unpainted.
  EXPECT_EQ(out,
            "\x1b[38;5;63m┌─┐\x1b[0m\n"
            "\x1b[38;5;63m│\x1b[0ma\x1b[38;5;63m│\x1b[0m\n"
            "\x1b[38;5;63m└─┘\x1b[0m");
}

TEST_F(StyleTest, FrameSizesAndSetString) {
  Style style = Style().Padding(1, 2, 3, 4).Margin(1, 1, 1, 1).SetBorder(RoundedBorder());
  // The frame is padding, margin and border together: 10 cells across and 8 lines down.
  EXPECT_EQ(style.HorizontalFrameSize(), 2 + 4 + 1 + 1 + 2);
  EXPECT_EQ(style.VerticalFrameSize(), 1 + 3 + 1 + 1 + 2);
  EXPECT_EQ(Style().Width(7).GetWidth(), 7);
  EXPECT_EQ(Style().SetString("kept").Render(), "kept");
}

TEST_F(StyleTest, RenderedWidthMatchesRequest) {
  SetColorProfile(Profile::TrueColor);
  Style style =
      Style().Width(12).Padding(0, 1, 0, 1).Foreground("#00FF00").SetBorder(RoundedBorder());
  std::string out = style.Render("some words that need wrapping here");
  // find returns npos on the last line, and std::min turns that into the text's end; start then
  // becomes size + 1 and the loop stops.
  for (size_t start = 0; start <= out.size();) {
    size_t end = std::min(out.find('\n', start), out.size());
    // 12 cells as requested, padding included, plus one border cell on each side.
    EXPECT_EQ(Width(out.substr(start, end - start)), 14);
    start = end + 1;
  }
}

struct JoinCase {
  const char* name;
  Position position;
  std::string expected;
};
void PrintTo(const JoinCase& c, std::ostream* os) { *os << c.name; }

class JoinHorizontalTest : public StyleTest, public testing::WithParamInterface<JoinCase> {};

TEST_P(JoinHorizontalTest, AlignsBlocks) {
  // The blocks are 3, 1 and 2 lines high and 2, 1 and 1 cells wide, so each case yields 3 rows of
  // 4 cells.
  EXPECT_EQ(JoinHorizontal(GetParam().position, {"a\nbb\nc", "X", "1\n2"}), GetParam().expected);
}

// Center puts half of the spare rows above, rounded down: "X" has two spare rows and lands on the
// second, while the two-line block has one and starts at the top.
INSTANTIATE_TEST_SUITE_P(Positions, JoinHorizontalTest,
                         testing::Values(JoinCase{"top", Position::Top, "a X1\nbb 2\nc   "},
                                         JoinCase{"center", Position::Center, "a  1\nbbX2\nc   "},
                                         JoinCase{"bottom", Position::Bottom, "a   \nbb 1\nc X2"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(StyleTest, JoinVerticalAligns) {
  EXPECT_EQ(JoinVertical(Align::Left, {"ab", "c"}), "ab\nc ");
  EXPECT_EQ(JoinVertical(Align::Right, {"ab", "c"}), "ab\n c");
  EXPECT_EQ(JoinVertical(Align::Center, {"abc", "c"}), "abc\n c ");
  // No blocks give an empty text.
  EXPECT_EQ(JoinHorizontal(Position::Top, {}), "");
}

}  // namespace
}  // namespace ondra::tui::style
