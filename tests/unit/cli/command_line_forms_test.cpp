// How the command line is read: the wording of every mistake, who prints
// usage, and the forms a tool argument may take.

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "unit/cli/ondra_run.h"

namespace ondra::testing {
namespace {

using ::testing::ElementsAreArray;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kParams = R"({"primary_host":"kx-primary.example.test"})";

std::string Joined(const std::vector<std::string>& args) {
  std::string text = "ondra";
  for (const auto& arg : args) text += " '" + arg + "'";
  return text;
}

// The final line is still in the start-up key-value form: parsing fails
// before any command sets its logging up.
std::string FinalLine(const std::string& message) {
  std::string escaped;
  for (char c : message) {
    if (c == '"') escaped += '\\';
    escaped += c;
  }
  return "level=error msg=\"Error executing command. Error: there was an error while executing "
         "cli command: " +
         escaped + " Exiting...\"\n";
}

TEST(CommandLineMistakes, ReadInOneWordingWithUsageOnlyForTheRoot) {
  struct Case {
    std::vector<std::string> args;
    std::string message;  // empty: not a mistake, and nothing runs
    bool rootUsage = false;
  };
  const std::string badDebug =
      R"(invalid argument "maybe" for "-d, --debug" flag: parsing "maybe": invalid syntax)";
  const Case cases[] = {
      {{"--bogus"}, "unknown flag: --bogus", true},
      {{"install", "p.json", "--bogus"}, "unknown flag: --bogus"},
      {{"install", "p.json", "--bogus=1"}, "unknown flag: --bogus"},
      {{"install", "p.json", "-dx"}, "unknown shorthand flag: 'x' in -dx"},
      {{"install", "p.json", "-q"}, "unknown shorthand flag: 'q' in -q"},
      // A value given to a mistyped flag is not shown: it may be a password.
      {{"install", "p.json", "-password=Hunter2"}, "unknown shorthand flag: 'p' in -password"},
      {{"install", "p.json", "--tarrow-arg"}, "flag needs an argument: --tarrow-arg"},
      {{"install", "p.json", "-t"}, "flag needs an argument: 't' in -t"},
      {{"-dt"}, "flag needs an argument: 't' in -dt", true},
      {{"install", "p.json", "--debug=maybe"}, badDebug},
      {{"upgrade", "-d=maybe", "p.json"}, badDebug},
      {{"backup", "p.json", "--force-tarrow=x"},
       R"(invalid argument "x" for "--force-tarrow" flag: parsing "x": invalid syntax)"},
      {{"---x=Hunter2"}, "bad flag syntax: ---x", true},
      {{"wizard", "extra"}, "accepts 0 arg(s), received 1"},
      {{"wizard", "--", "extra"}, "accepts 0 arg(s), received 1"},
      {{"help", "install", "extra"}, "accepts at most 1 arg(s), received 2"},
      {{"completion"}, "accepts 1 arg(s), received 0"},
      {{"frobnicate"}, R"(unknown command "frobnicate" for "ondra")", true},
      // Help on what is not a command answers nothing asked: an error, after
      // the root's page with the commands there are.
      {{"help", "frobnicate"}, R"(unknown help topic "frobnicate")", true},
      {{"-d", "frobnicate", "install"}, R"(unknown command "frobnicate" for "ondra")", true},
      {{"-t", "install", "frobnicate"}, R"(unknown command "frobnicate" for "ondra")", true},
      // After the end-of-options marker the root has arguments, not a
      // command: its default action leaves them alone.
      {{"--", "foo"}, ""},
      {{"--", "install", "p.json"}, ""},
  };
  for (const auto& c : cases) {
    OndraRun run;
    run.Write("p.json", kParams);
    auto outcome = run.Run(c.args);
    const std::string label = Joined(c.args);
    if (c.message.empty()) {
      EXPECT_EQ(outcome.status, 0) << label << "\n" << outcome.all();
      EXPECT_EQ(outcome.err, "") << label;
      EXPECT_EQ(outcome.out, "") << label;
      EXPECT_TRUE(run.ToolCalls().empty()) << label;
      continue;
    }
    EXPECT_EQ(outcome.status, 1) << label;
    // The mistake is told once, in the final line on standard error, after
    // the root's usage when it is the root's.
    EXPECT_THAT(outcome.err, EndsWith(FinalLine(c.message))) << label;
    const std::string last =
        outcome.err.substr(outcome.err.rfind('\n', outcome.err.size() - 2) + 1);
    if (c.rootUsage) {
      EXPECT_THAT(outcome.err, HasSubstr("Usage: ondra [OPTIONS] [SUBCOMMAND]\n")) << label;
    } else {
      EXPECT_EQ(outcome.err, last) << label;
    }
    EXPECT_EQ(last.find("Error executing command"), last.rfind("Error executing command"));
    EXPECT_EQ(outcome.out, "") << label;
    EXPECT_TRUE(run.ToolCalls().empty()) << label;
    EXPECT_THAT(outcome.all(), Not(HasSubstr("Hunter2"))) << label;
  }
}

TEST(ToolArgumentForms, EveryFormGivesTheToolTheSameArguments) {
  struct Case {
    std::vector<std::string> flags;
    std::vector<std::string> toolTail;
  };
  const Case cases[] = {
      {{"-t", "verbose"}, {"--verbose"}},
      {{"-t=verbose"}, {"--verbose"}},
      {{"-tverbose"}, {"--verbose"}},
      {{"--tarrow-arg", "verbose"}, {"--verbose"}},
      {{"--tarrow-arg=verbose"}, {"--verbose"}},
      {{"-t=user=admin"}, {"--user", "admin"}},
      {{"-t="}, {}},
      {{"-t", "=x"}, {}},
      {{"--tarrow-arg=="}, {}},
      {{"-dt=verbose"}, {"--verbose", "--log-level", "debug"}},
  };
  for (const auto& c : cases) {
    OndraRun run;
    run.Write("p.json", kParams);
    std::vector<std::string> args = {"install", "p.json"};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    const std::string label = Joined(args);
    auto outcome = run.Run(args);
    ASSERT_EQ(outcome.status, 0) << label << "\n" << outcome.all();
    auto calls = run.ToolCalls();
    ASSERT_EQ(calls.size(), 1u) << label;
    std::vector<std::string> expected = {"--no-host-key-check", "plan",     "run",
                                         "corvane::install",    "--params", kParams};
    expected.insert(expected.end(), c.toolTail.begin(), c.toolTail.end());
    EXPECT_THAT(calls[0], ElementsAreArray(expected)) << label;
    EXPECT_THAT(calls[0], Not(::testing::Contains("--"))) << label;
  }
}

}  // namespace
}  // namespace ondra::testing
