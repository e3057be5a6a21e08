/*
 * Runs tables of accepted and rejected texts through the validators for host names, user names,
 * text area lines and whole numbers. Host and user names share one case type, while the line cases
 * list the expected line numbers and the number cases also look at the error text. Separate tests
 * cover the total host name length and the full error messages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_text.h"
#include "wizard/common/textArea.h"
#include "wizard/utils/validators.h"

namespace ondra::wizard {
namespace {

struct ValidityCase {
  std::string text;
  bool valid;
};
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of the
// case type.
void PrintTo(const ValidityCase& c, std::ostream* os) { *os << ondra::testing::CaseText(c.text); }

class FqdnTest : public ::testing::TestWithParam<ValidityCase> {};

TEST_P(FqdnTest, Validity) { EXPECT_EQ(IsValidFQDN(GetParam().text), GetParam().valid); }

// The longest label accepted: the cases below pass 63 letters and refuse 64.
const std::string kLabel63(63, 'a');

INSTANTIATE_TEST_SUITE_P(
    Cases, FqdnTest,
    ::testing::Values(ValidityCase{"a.b", true}, ValidityCase{"kx-primary.example.com", true},
                      ValidityCase{"host1.corp.example", true}, ValidityCase{"A9.B-c.D", true},
                      ValidityCase{kLabel63 + ".com", true}, ValidityCase{"", false},
                      ValidityCase{"localhost", false}, ValidityCase{"-host.example.com", false},
                      ValidityCase{"host-.example.com", false},
                      ValidityCase{"host..example.com", false}, ValidityCase{".a.b", false},
                      ValidityCase{"a.b.", false}, ValidityCase{"ho_st.example.com", false},
                      ValidityCase{"host .example.com", false},
                      ValidityCase{"host.example.com\n", false},
                      ValidityCase{std::string(64, 'a') + ".com", false}));

TEST(FqdnLengthTest, AtMost253Bytes) {
  // 63 + 1 + 63 + 1 + 63 + 1 + 61 = 253 bytes.
  std::string name = kLabel63 + "." + kLabel63 + "." + kLabel63 + "." + std::string(61, 'b');
  // Guards the sum above, since both expectations rely on starting exactly at the limit.
  ASSERT_EQ(name.size(), 253u);
  EXPECT_TRUE(IsValidFQDN(name));
  // The extra letter makes the last label 62 long, still within the label limit, so the total of
  // 254 must be what causes the refusal.
  EXPECT_FALSE(IsValidFQDN(name + "b"));
}

class UsernameTest : public ::testing::TestWithParam<ValidityCase> {};

TEST_P(UsernameTest, Validity) { EXPECT_EQ(IsValidUsername(GetParam().text), GetParam().valid); }

// The limit is 32 characters including a final "$": "a" with 31 letters passes, as does "a" with
// 30 letters and "$", and one more letter fails in both forms. A "$" inside the name, as in
// "us$er", is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, UsernameTest,
    ::testing::Values(
        ValidityCase{"root", true}, ValidityCase{"_svc$", true}, ValidityCase{"kx-admin_2", true},
        ValidityCase{"a", true}, ValidityCase{"a" + std::string(31, 'b'), true},
        ValidityCase{"a" + std::string(30, 'b') + "$", true}, ValidityCase{"Root", false},
        ValidityCase{"1user", false}, ValidityCase{"a" + std::string(32, 'b'), false},
        ValidityCase{"a" + std::string(31, 'b') + "$", false}, ValidityCase{"", false},
        ValidityCase{"us$er", false}, ValidityCase{"user name", false},
        ValidityCase{"user\n", false}, ValidityCase{"-user", false}));

struct LinesCase {
  // Doubles as the test name, which GoogleTest limits to letters, digits and underscores.
  const char* label;
  std::string text;
  std::vector<std::string> invalid;
  std::vector<std::string> valid;
};
void PrintTo(const LinesCase& c, std::ostream* os) { *os << c.label; }

class TextareaLinesTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(TextareaLinesTest, NumbersCountEmptyLines) {
  const LinesCase& c = GetParam();
  tui::widgets::TextArea area = TextArea();
  area.SetValue(c.text);
  // Line numbers only make sense if the widget kept the text as given, blank lines included.
  ASSERT_EQ(area.Value(), c.text);
  // Both functions get the same check and area. Blank lines appear in neither list but still
  // count, so "bad" after a blank second line is reported as "3".
  EXPECT_EQ(ValidateTextarea(IsValidFQDN, area), c.invalid);
  EXPECT_EQ(GetValidCompilers(IsValidFQDN, area), c.valid);
}

// In "mixed" the lines are x=1, c1.corp=2, blank=3, c2.corp=4 and y=5, which gives invalid 1 and
// 5, valid 2 and 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextareaLinesTest,
    ::testing::Values(LinesCase{"one_bad_after_a_blank", "a.b\n\nbad", {"3"}, {"1"}},
                      LinesCase{"empty", "", {}, {}}, LinesCase{"blank_lines_only", "\n\n", {}, {}},
                      LinesCase{"mixed", "x\nc1.corp\n\nc2.corp\ny", {"1", "5"}, {"2", "4"}},
                      LinesCase{"trailing_break", "c1.corp\n", {}, {"1"}}),
    [](const auto& info) { return std::string(info.param.label); });

struct DigitCase {
  std::string text;
  bool valid;
};
void PrintTo(const DigitCase& c, std::ostream* os) { *os << ondra::testing::CaseText(c.text); }

class DigitValidatorTest : public ::testing::TestWithParam<DigitCase> {};

TEST_P(DigitValidatorTest, WholeSignedNumbersOnly) {
  Result<> result = DigitValidator(GetParam().text);
  EXPECT_EQ(result.has_value(), GetParam().valid) << GetParam().text;
  if (!result) {
    EXPECT_EQ(result.error().message().rfind("failed to convert string to integer: ", 0), 0u);
  }
}

// The bounds are those of a signed 64-bit integer: 9223372036854775807 passes and the next number
// fails. One leading sign and leading zeros are accepted; spaces around the digits are not.
INSTANTIATE_TEST_SUITE_P(
    Cases, DigitValidatorTest,
    ::testing::Values(DigitCase{"0", true}, DigitCase{"42", true}, DigitCase{"-7", true},
                      DigitCase{"+7", true}, DigitCase{"007", true},
                      DigitCase{"9223372036854775807", true},
                      DigitCase{"-9223372036854775808", true}, DigitCase{"", false},
                      DigitCase{"-", false}, DigitCase{"+", false}, DigitCase{"+-1", false},
                      DigitCase{"-+1", false}, DigitCase{"++1", false}, DigitCase{"1.5", false},
                      DigitCase{"12a", false}, DigitCase{" 1", false}, DigitCase{"1 ", false},
                      DigitCase{"9223372036854775808", false}));

TEST(DigitValidatorMessageTest, NamesTheTextAndTheCause) {
  EXPECT_EQ(DigitValidator("abc").error().message(),
            "failed to convert string to integer: parsing \"abc\": invalid syntax");
  // These 20 digits are well formed but too large, so the cause differs from the syntax error
  // above.
  EXPECT_EQ(DigitValidator("99999999999999999999").error().message(),
            "failed to convert string to integer: parsing \"99999999999999999999\": value out "
            "of range");
}

}  // namespace
}  // namespace ondra::wizard
