// What the command-line check hands the parser: flags in one unambiguous
// form, the subcommand, and the positional arguments apart.

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cmd/command_line.h"

namespace ondra::cmd {
namespace {

using ::testing::ElementsAreArray;

const std::vector<FlagShape> kFlags = {{'d', "debug", false, false},
                                       {'t', "tarrow-arg", true, false},
                                       {0, "force-tarrow", false, false},
                                       {'h', "help", false, true}};
const std::vector<SubcommandShape> kSubcommands = {{"install", {}}, {"wizard", {0, 0}}};

TEST(CommandLineCheck, HandsTheParserFlagsItCannotMisread) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> parserArgs;
    std::string subcommand;
    std::vector<std::string> positionals;
  };
  const Case cases[] = {
      // A switch counts once, as last set.
      {{"-d", "install", "--debug=false"}, {"install"}, "install", {}},
      {{"--debug=false", "-d", "install"}, {"--debug", "install"}, "install", {}},
      {{"-d", "-d", "--debug=1"}, {"--debug"}, "", {}},
      // A value flag takes the next argument whatever it looks like.
      {{"-t", "-d", "install"}, {"--tarrow-arg=-d", "install"}, "install", {}},
      {{"--tarrow-arg", "--", "install"}, {"--tarrow-arg=--", "install"}, "install", {}},
      {{"-t", "install", "wizard"}, {"--tarrow-arg=install", "wizard"}, "wizard", {}},
      {{"-dtuser=admin"}, {"--debug", "--tarrow-arg=user=admin"}, "", {}},
      {{"-t", ""}, {"--tarrow-arg", ""}, "", {}},
      // Words after the subcommand, and all after "--", are its arguments.
      {{"install", "p.json", "--", "-d", "install"},
       {"install"},
       "install",
       {"p.json", "-d", "install"}},
      {{"--", "install", "-d"}, {}, "", {"install", "-d"}},
      {{"install", "-"}, {"install"}, "install", {"-"}},
      // Help is answered without a run: the argument count does not matter.
      {{"wizard", "extra", "-h"}, {"wizard", "--help"}, "wizard", {"extra"}},
  };
  for (const auto& c : cases) {
    auto checked = CheckCommandLine(c.args, "ondra", kFlags, kSubcommands);
    ASSERT_TRUE(checked.has_value())
        << ::testing::PrintToString(c.args) << ": " << checked.error().message;
    EXPECT_THAT(checked->args, ElementsAreArray(c.parserArgs)) << ::testing::PrintToString(c.args);
    EXPECT_EQ(checked->subcommand, c.subcommand) << ::testing::PrintToString(c.args);
    EXPECT_THAT(checked->positionals, ElementsAreArray(c.positionals))
        << ::testing::PrintToString(c.args);
  }
}

TEST(CommandLineCheck, ACommandWithoutSubcommandsTakesWordsAsItsArguments) {
  auto checked = CheckCommandLine({"a", "-d", "b"}, "wizard", kFlags, {}, {0, 1});
  ASSERT_FALSE(checked.has_value());
  EXPECT_EQ(checked.error().message, "accepts at most 1 arg(s), received 2");
  EXPECT_TRUE(checked.error().atRoot);

  auto one = CheckCommandLine({"-d", "a"}, "wizard", kFlags, {}, {0, 1});
  ASSERT_TRUE(one.has_value());
  EXPECT_THAT(one->positionals, ElementsAreArray({"a"}));
  EXPECT_THAT(one->args, ElementsAreArray({"--debug"}));
}

}  // namespace
}  // namespace ondra::cmd
