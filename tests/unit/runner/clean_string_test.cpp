/*
 * Compares two ways of cleaning terminal text, with tables of input and expected output.
 * cleanString drops colour sequences together with tabs, carriage returns and line feeds, while
 * WithoutColours drops the colour sequences and keeps that white space.
 */
#include "utils/clean_string.h"

#include <gtest/gtest.h>
#include "support/case_text.h"

namespace ondra::utils {
namespace {

struct CleanCase {
  std::string text;
  std::string cleaned;
};
void PrintTo(const CleanCase& c, std::ostream* os) { *os << ondra::testing::CaseText(c.text); }

class CleanString : public ::testing::TestWithParam<CleanCase> {};

TEST_P(CleanString, RemovesColoursAndControlWhiteSpace) {
  EXPECT_EQ(cleanString(GetParam().text), GetParam().cleaned);
}

// A sequence without numbers, "\x1b[m", is a colour reset and goes too. Ordinary spaces stay, and
// so does an escape byte that begins no colour sequence.
INSTANTIATE_TEST_SUITE_P(
    Cases, CleanString,
    ::testing::Values(CleanCase{"\x1b[1;32mFinished\x1b[0m\r", "Finished"},
                      CleanCase{"a\tb\nc\r\nd", "abcd"},
                      CleanCase{"\x1b[38;5;196mred\x1b[m and \x1b[0mplain", "red and plain"},
                      CleanCase{"no escape here: m", "no escape here: m"},
                      CleanCase{"lone escape \x1b at the end", "lone escape \x1b at the end"},
                      CleanCase{"", ""}));

class WithoutColoursCase : public ::testing::TestWithParam<CleanCase> {};

TEST_P(WithoutColoursCase, RemovesColoursOnly) {
  EXPECT_EQ(WithoutColours(GetParam().text), GetParam().cleaned);
}

// A colour sequence is the escape byte, "[", numbers split by semicolons or colons, and a final
// "m". "\x1b[2J" ends in another letter and "\x1b[1;3" has no end, so both stay whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, WithoutColoursCase,
    ::testing::Values(CleanCase{"\x1b[1;31mError: \x1b[0mCould not find \x1b[1mkolvex\x1b[0m",
                                "Error: Could not find kolvex"},
                      CleanCase{"\x1b[38;5;196mred\x1b[m\tand\x1b[38:2:1:2:3m true\r",
                                "red\tand true\r"},
                      // Not colours: kept for what they are, as is the word after them.
                      CleanCase{"\x1b[2Jclear me", "\x1b[2Jclear me"},
                      CleanCase{"\x1b]0;title\x07 and \x1bm", "\x1b]0;title\x07 and \x1bm"},
                      CleanCase{"cut at the end \x1b[1;3", "cut at the end \x1b[1;3"},
                      CleanCase{"", ""}));

}  // namespace
}  // namespace ondra::utils
