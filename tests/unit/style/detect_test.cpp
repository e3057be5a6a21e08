/*
 * Checks which colour profile a set of terminal settings leads to and whether the background
 * counts as dark. Both functions take the settings as a TerminalEnvironment value, so the tests
 * fill one by hand and the real environment plays no part.
 */
#include <gtest/gtest.h>

#include "tui/style/detect.h"

namespace ondra::tui::style::detail {
namespace {

struct ProfileCase {
  const char* name;
  TerminalEnvironment environment;
  Profile expected;
};
// GoogleTest finds this overload by argument-dependent lookup and shows the name instead of the
// struct's bytes.
void PrintTo(const ProfileCase& c, std::ostream* os) { *os << c.name; }

class ProfileTest : public testing::TestWithParam<ProfileCase> {};

TEST_P(ProfileTest, ComesFromEnvironment) {
  EXPECT_EQ(ProfileFor(GetParam().environment), GetParam().expected);
}

// The final true is the field that the not_a_terminal case turns to false.
TerminalEnvironment Terminal(std::optional<std::string> term,
                             std::optional<std::string> colorTerm = std::nullopt,
                             std::optional<std::string> noColor = std::nullopt) {
  return {std::move(term), std::move(colorTerm), std::move(noColor), std::nullopt, true};
}

// Rows with competing settings fix the precedence: "dumb", a non-empty noColor or a false last
// field gives Ascii even when colorTerm says "truecolor". An empty noColor counts as unset.
INSTANTIATE_TEST_SUITE_P(
    Environments, ProfileTest,
    testing::Values(ProfileCase{"truecolor", Terminal("xterm", "truecolor"), Profile::TrueColor},
                    ProfileCase{"24bit", Terminal("xterm", "24bit"), Profile::TrueColor},
                    ProfileCase{"xterm256", Terminal("xterm-256color"), Profile::Ansi256},
                    ProfileCase{"plain_term", Terminal("xterm"), Profile::Ansi},
                    ProfileCase{"no_term", Terminal(std::nullopt), Profile::Ansi},
                    ProfileCase{"dumb", Terminal("dumb", "truecolor"), Profile::Ascii},
                    ProfileCase{"no_color", Terminal("xterm-256color", "truecolor", "1"),
                                Profile::Ascii},
                    ProfileCase{"empty_no_color_ignored",
                                Terminal("xterm-256color", std::nullopt, ""), Profile::Ansi256},
                    ProfileCase{"not_a_terminal",
                                TerminalEnvironment{"xterm-256color", "truecolor", std::nullopt,
                                                    std::nullopt, false},
                                Profile::Ascii}),
    [](const auto& info) { return info.param.name; });

TEST(DarkBackgroundTest, ReadsColorFgBg) {
  auto with = [](std::optional<std::string> value) {
    TerminalEnvironment environment;
    environment.colorFgBg = std::move(value);
    return DarkBackgroundFor(environment);
  };
  // The last field is the background: 0 and 8 are dark, 7 and 15 light, so "0;default;15" is
  // light. A missing or unreadable value falls back to dark.
  EXPECT_TRUE(with(std::nullopt));
  EXPECT_TRUE(with("15;0"));
  EXPECT_FALSE(with("0;15"));
  EXPECT_FALSE(with("0;7"));
  EXPECT_FALSE(with("0;default;15"));
  EXPECT_TRUE(with("7;8"));
  EXPECT_TRUE(with("garbage"));
}

}  // namespace
}  // namespace ondra::tui::style::detail
