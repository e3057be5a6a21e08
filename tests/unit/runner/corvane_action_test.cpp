/*
 * Runs whole actions against a simulated tool and checks what the tool was given, what was logged
 * and what was returned. The fixture supplies the simulator, a record of its arguments and the
 * captured log; a test picks a scenario where needed, calls RunCORVANEAction and inspects those
 * traces. The parameters reach the tool compacted with their real secrets, while the log shows
 * them masked. Failures of the tool come back as results, but parameters that are not an object
 * end the process.
 */
#include "corvane/corvane_action.h"

#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <re2/re2.h>

#include "unit/runner/simulator_env.h"

namespace ondra::corvane {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class RunCORVANEActionTest : public testing_support::SimulatorEnv {
 protected:
  // Spread over lines on purpose: the tool must receive this text compacted, while the log keeps
  // its layout.
  static constexpr const char* kParams =
      "{\n  \"primary_host\": \"host.invalid\",\n  \"console_password\": \"s3cret\"\n}";
  // Part of the paragraph logged after success only, so its absence shows that an action was
  // treated as failed.
  static constexpr const char* kClosingMark = "Thank you for running Kolvex.";
};

TEST_F(RunCORVANEActionTest, UnknownActionStartsNothing) {
  auto result = RunCORVANEAction("status", kParams, {});
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().message(), "unknown action");
  // The simulator writes this file when it runs, so a missing file means that no tool was started.
  EXPECT_FALSE(std::filesystem::exists(RecordPath()));
  EXPECT_EQ(Log(), "");
}

struct ActionCase {
  const char* action;
  const char* verb;
  const char* plan;
};
void PrintTo(const ActionCase& c, std::ostream* os) { *os << c.action; }

class EveryAction : public RunCORVANEActionTest,
                    public ::testing::WithParamInterface<ActionCase> {};

TEST_P(EveryAction, RunsItsPlanWithCompactParameters) {
  ASSERT_TRUE(RunCORVANEAction(GetParam().action, kParams, {}).has_value());
  auto args = RecordedLines(RecordPath());
  // One recorded line stands for one run of the tool.
  ASSERT_EQ(args.size(), 1u);
  // The record is a JSON array of the arguments. The parameters are one argument that is itself
  // JSON, which is why their quotes appear escaped. Spaces and line breaks from kParams are gone,
  // and the password is the real one.
  EXPECT_EQ(args[0], std::string(R"(["--no-host-key-check","plan","run",")") + GetParam().plan +
                         R"(","--params","{\"primary_host\":\"host.invalid\",)"
                         R"(\"console_password\":\"s3cret\"}"])");
  EXPECT_THAT(Log(), HasSubstr(std::string("\n") + GetParam().verb + " Kolvex with {"));
}

INSTANTIATE_TEST_SUITE_P(Actions, EveryAction,
                         ::testing::Values(ActionCase{"install", "Installing", "corvane::install"},
                                           ActionCase{"upgrade", "Upgrading", "corvane::upgrade"},
                                           ActionCase{"convert", "Converting", "corvane::convert"},
                                           ActionCase{"backup", "Backing up", "corvane::backup"},
                                           ActionCase{"restore", "Restoring", "corvane::restore"}),
                         [](const auto& info) { return std::string(info.param.action); });

TEST_F(RunCORVANEActionTest, LogsEveryLineWithItsTimeThenTheClosingParagraph) {
  auto result = RunCORVANEAction("install", kParams, {"--user", "admin", "--password", "hunter2"});
  ASSERT_TRUE(result.has_value()) << result.error().message();
  std::string log = Log();
  EXPECT_THAT(log, HasSubstr("\nInstalling Kolvex with {\n  \"primary_host\": \"host.invalid\",\n"
                             "  \"console_password\": \"********\"\n}...\n"));
  // The value after --password is masked, while the flag's name and the user stay readable.
  EXPECT_THAT(log, HasSubstr("Tarrow flags: [--user admin --password ********]\n"));
  EXPECT_THAT(log, Not(HasSubstr("s3cret")));
  EXPECT_THAT(log, Not(HasSubstr("hunter2")));
  // A time with seconds and either "Z" or a numeric offset has to stand at the start of the tool's
  // line.
  EXPECT_TRUE(RE2::PartialMatch(
      log,
      R"(\n\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(Z|[+-]\d\d:\d\d) Starting: plan corvane::install\n)"))
      << log;
  EXPECT_TRUE(RE2::PartialMatch(log, R"(\n\S+ Warning: host key checking is disabled\n)")) << log;
  auto finished = log.find("Finished: plan corvane::install");
  auto closing = log.find(kClosingMark);
  // Both positions must be found before they are compared: npos is the largest value, so a missing
  // closing paragraph would otherwise pass as coming last.
  ASSERT_NE(finished, std::string::npos);
  ASSERT_NE(closing, std::string::npos);
  EXPECT_LT(finished, closing);
}

TEST_F(RunCORVANEActionTest, FailedPlanReturnsTheFailureAfterAllLines) {
  Scenario("fail");
  auto result = RunCORVANEAction("install", kParams, {});
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().message(), "corvane install failed");
  std::string log = Log();
  // The lines the tool printed before it failed are still logged, so the user can see the reason
  // there; the returned message only names the action.
  EXPECT_THAT(log, HasSubstr("Failed: plan corvane::install\n"));
  EXPECT_THAT(log, Not(HasSubstr(kClosingMark)));
}

TEST_F(RunCORVANEActionTest, MissingToolIsTheActionsFailure) {
  // With an empty folder as the search path the tool cannot be found. The message is the same as
  // for a plan that ran and failed.
  std::filesystem::create_directories(dir_ / "empty");
  UsePath((dir_ / "empty").string());
  auto result = RunCORVANEAction("backup", kParams, {});
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().message(), "corvane backup failed");
}

// A tool ended by a signal from elsewhere: the failure names the signal, as
// the wizard's failure page does. On Windows the simulator ends itself as
// taskkill /f would, with a status, not a signal.
TEST_F(RunCORVANEActionTest, KilledToolIsTheActionsFailureAndNamesTheSignal) {
  Scenario("killed");
  auto result = RunCORVANEAction("restore", kParams, {});
  ASSERT_FALSE(result.has_value());
#ifdef _WIN32
  EXPECT_EQ(result.error().message(), "corvane restore failed");
#else
  EXPECT_EQ(result.error().message(),
            "corvane restore failed: Tarrow was ended by signal 9 (SIGKILL)");
#endif
}

// A tool that shows what it was given puts the secrets on its lines, as they
// came and inside JSON strings; the plain commands' console shows none of
// them, however they are written.
TEST_F(RunCORVANEActionTest, TheToolsLinesShowNoKnownSecret) {
  struct Case {
    const char* name;
    std::string consolePassword;  // as the parameters file writes it
    // A secret can show up decoded or in the escaped form used in the JSON text. c0n\"so\\le, for
    // example, decodes to c0n"so\le, and neither form may be logged.
    std::vector<std::string> hidden;
    // Given as a plain flag value, so unlike consolePassword it is not JSON-escaped here.
    std::string sshPassword;
  };
  const Case cases[] = {
      {"plain", R"(c0nsole-pw)", {"c0nsole-pw"}, "ssh-pw-123"},
      {"quote and backslash", R"(c0n\"so\\le)", {R"(c0n"so\le)", R"(c0n\"so\\le)"}, R"(ss"h\pw)"},
      {"written with a \\u escape",
       R"(c0n\u0073ole-pw)",
       {"c0nsole-pw", R"(c0n\u0073ole-pw)"},
       "ssh-pw-123"},
      {"beyond ASCII", "c0ns\u00f6le-pw", {"c0ns\u00f6le-pw"}, "ssh-\u00fc-pw"},
  };
  Scenario("echo");
  for (const auto& c : cases) {
    std::string logged;
    log::UseWriter([&logged](std::string_view text) { logged += text; });
    // The password is pasted in as it is, so a case has to supply it already escaped for a JSON
    // string.
    std::string params =
        R"({"primary_host":"host.invalid","console_password":")" + c.consolePassword + R"("})";
    ASSERT_TRUE(RunCORVANEAction("install", params, {"--password", c.sshPassword})) << c.name;
    // These three checks prove that the tool did print its input. Without them the search for
    // secrets below would also pass on an empty log.
    EXPECT_THAT(logged, HasSubstr("Parameters: {")) << c.name;
    EXPECT_THAT(logged, HasSubstr("Connecting with password ********")) << c.name;
    EXPECT_THAT(logged, HasSubstr(R"("console_password":"********")")) << c.name;
    for (const auto& secret : c.hidden) EXPECT_THAT(logged, Not(HasSubstr(secret))) << c.name;
    EXPECT_THAT(logged, Not(HasSubstr(c.sshPassword))) << c.name;
  }
}

// Colour sequences reach the console only where it shows colours.
TEST_F(RunCORVANEActionTest, TheToolsColoursAreKeptOnlyWhenAllowed) {
  Scenario("fail");
  for (bool keep : {false, true}) {
    // The setting outlasts the call, so it applies to later runs until it is changed; the line
    // after the loop switches it off again for other tests.
    SetToolColours(keep);
    std::string logged;
    log::UseWriter([&logged](std::string_view text) { logged += text; });
    (void)RunCORVANEAction("install", kParams, {});
    EXPECT_THAT(logged, HasSubstr("Could not find package ")) << keep;
    // An escape byte must be present exactly when colours are kept, so one comparison covers both
    // rounds.
    EXPECT_EQ(logged.find('\x1b') != std::string::npos, keep) << logged;
    // The trace keeps its indentation either way.
    EXPECT_THAT(logged, HasSubstr(" \tfrom /opt/corvane/tasks/packages.rb")) << keep;
  }
  SetToolColours(false);
}

TEST_F(RunCORVANEActionTest, ParametersThatAreNotAnObjectEndTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // "[1]" is valid JSON, but the parameters have to be an object. The child process logs to stderr
  // because that is the output the death test matches.
  EXPECT_EXIT(
      {
        log::UseWriter([](std::string_view text) { fputs(std::string(text).c_str(), stderr); });
        (void)RunCORVANEAction("install", "[1]", {});
      },
      ::testing::ExitedWithCode(1), "Error params isnt a JSON");
  EXPECT_FALSE(std::filesystem::exists(RecordPath())) << "the tool never ran";
}

}  // namespace
}  // namespace ondra::corvane
