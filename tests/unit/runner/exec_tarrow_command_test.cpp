/*
 * Runs ExecTarrowCommand against a simulated tool and checks the lines, the exit code and the
 * closing that come back. A test first sets the scenario, environment variables, search path or
 * project folder, and only then starts the run that depends on them. RunPlan blocks until the run
 * has ended, so the recorded arguments and the log can be read right after it. The helper test
 * drains on a second thread instead, as it must act while the tool is still running.
 */
#include "utils/exec_tarrow_command.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/process.h"
#include "support/process_alive.h"
#include "unit/runner/simulator_env.h"

namespace ondra::utils {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;
using testing_support::Drain;

class ExecTarrowCommandTest : public testing_support::SimulatorEnv {
 protected:
  // The extra arguments go after the fixed ones. A command that could not be made counts as a
  // failure here and gives an empty result, so the caller goes on to its own checks without
  // reading a missing run.
  testing_support::Drained RunPlan(const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args{"plan", "run", "corvane::install", "--params", "{}"};
    args.insert(args.end(), extra.begin(), extra.end());
    auto run = ExecTarrowCommand(args);
    EXPECT_TRUE(run.has_value());
    if (!run) return {};
    return Drain(*run);
  }
};

TEST_F(ExecTarrowCommandTest, PassesArgumentsInOrderAndRunsInTheProjectFolder) {
  Scenario("silent");
  RunPlan({"--user", "admin"});
  // The level is raised between the two runs, so the first records a command without --log-level
  // and the second one with it at the end.
  log::SetLevel(log::Level::Debug);
  RunPlan();

  auto args = RecordedLines(RecordPath());
  ASSERT_EQ(args.size(), 2u);
  EXPECT_EQ(
      args[0],
      R"(["--no-host-key-check","plan","run","corvane::install","--params","{}","--user","admin"])");
  EXPECT_EQ(
      args[1],
      R"(["--no-host-key-check","plan","run","corvane::install","--params","{}","--log-level","debug"])");
  auto cwd = RecordedLines(RecordPath() + ".cwd");
  ASSERT_EQ(cwd.size(), 2u);
  // The expected folder is made canonical because the system may report a working directory with
  // its links resolved.
  EXPECT_EQ(std::filesystem::path(cwd[0]), std::filesystem::canonical(dir_ / ".TProject"));
}

TEST_F(ExecTarrowCommandTest, DeliversBothStreamsThenClosesThenGivesTheExitCode) {
  Scenario("out-err");
  auto drained = RunPlan();
  // The two lines come over separate streams, which have no fixed order between them.
  EXPECT_THAT(drained.lines, UnorderedElementsAre("a", "b"));
  EXPECT_EQ(drained.exitCode, 0);
  EXPECT_TRUE(drained.exitChannelClosed);
}

#ifdef _WIN32
constexpr int kKilledExitCode = 1;  // what the simulator passes to TerminateProcess
#else
constexpr int kKilledExitCode = platform::kExitCodeSignalBase + 9;  // SIGKILL
#endif

struct OutputCase {
  const char* scenario;
  std::vector<std::string> lines;
  int exitCode;
};
void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.scenario; }

class ToolOutput : public ExecTarrowCommandTest,
                   public ::testing::WithParamInterface<OutputCase> {};

TEST_P(ToolOutput, ArrivesAsLines) {
  Scenario(GetParam().scenario);
  auto drained = RunPlan();
  EXPECT_EQ(drained.lines, GetParam().lines);
  EXPECT_EQ(drained.exitCode, GetParam().exitCode);
  EXPECT_TRUE(drained.exitChannelClosed);
}

// "silent" expects no lines at all, not one empty line, and "non-utf8" expects the bytes
// unchanged. "long-line" expects a line of exactly kMaxLineBytes characters with its neighbours
// intact, and "killed" keeps the line written before the tool was killed.
INSTANTIATE_TEST_SUITE_P(
    Scenarios, ToolOutput,
    ::testing::Values(OutputCase{"no-line-end", {"first", "last without line end"}, 0},
                      OutputCase{"silent", {}, 0},
                      OutputCase{"non-utf8", {"caf\xe9 \xff\xfe\x80 bytes"}, 0},
                      OutputCase{
                          "long-line",
                          {"Starting: plan with a long line", std::string(kMaxLineBytes, 'x'),
                           "Finished: plan with a long line"},
                          0},
                      OutputCase{"killed", {"Starting: plan corvane::install"}, kKilledExitCode}),
    [](const auto& info) {
      std::string name = info.param.scenario;
      // GoogleTest does not take hyphens in test names, so "no-line-end" becomes "no_line_end".
      std::replace(name.begin(), name.end(), '-', '_');
      return name;
    });

// A tool that starts a helper which inherits its output (as a real tool's
// SSH sessions do): whether the tool ends by itself, leaving the helper to
// hold its output open, or is stopped on its way, the run ends within a
// deadline, and neither the tool nor the helper runs on.
struct HelperCase {
  const char* name;
  bool stop;
  int exitCode;
};
void PrintTo(const HelperCase& c, std::ostream* os) { *os << c.name; }

class ToolWithAHelper : public ExecTarrowCommandTest,
                        public ::testing::WithParamInterface<HelperCase> {};

TEST_P(ToolWithAHelper, EndsWithEverythingItStarted) {
  using namespace std::chrono_literals;
  const std::string pidsFile = (dir_ / "pids").string();
  Scenario("child");
  platform::SetEnv("TARROW_SIM_CHILD_PIDS", pidsFile, true);
  platform::SetEnv("TARROW_SIM_DELAY_MS", GetParam().stop ? "200" : "0", true);
  auto run = ExecTarrowCommand({"plan", "run", "corvane::install", "--params", "{}"});
  ASSERT_TRUE(run.has_value());
  // Drain blocks until the run ends, so it gets its own thread while this one watches for the
  // helper and calls stop. That thread uses run by reference; the future is declared after run, so
  // it is destroyed first and waits for the thread.
  auto drained = std::async(std::launch::async, [&run] { return Drain(*run); });

  ondra::testing::HelperPids pids;
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  // A helper id of 0 means that none has been read yet, so the file is read again for up to ten
  // seconds.
  while (pids.helper == 0 && std::chrono::steady_clock::now() < deadline) {
    pids = ondra::testing::ReadHelperPids(pidsFile);
    std::this_thread::yield();
  }
  ASSERT_NE(pids.helper, 0) << "the helper never started";
  if (GetParam().stop) run->stop(false);
  const bool ended = drained.wait_for(15s) == std::future_status::ready;
  if (!ended) {
    // Let the test end: the helper holds the output the drain waits for.
    ondra::testing::KillProcess(pids.helper);
    ondra::testing::KillProcess(pids.tool);
  }
  // A failed ASSERT returns, and the future from std::async then waits for its thread as it is
  // destroyed; without the kills above that wait could hang.
  ASSERT_TRUE(ended) << "the run did not end while the helper ran";
  EXPECT_EQ(drained.get().exitCode, GetParam().exitCode);
  EXPECT_FALSE(ondra::testing::ProcessRunning(pids.tool));
  auto helperGone = [&] { return !ondra::testing::ProcessRunning(pids.helper); };
  // The helper may need a moment to disappear after the run has ended, so it gets up to ten
  // seconds, while the tool is checked once.
  const auto gone = std::chrono::steady_clock::now() + 10s;
  while (!helperGone() && std::chrono::steady_clock::now() < gone) std::this_thread::yield();
  EXPECT_TRUE(helperGone()) << "the helper runs on";
  ondra::testing::KillProcess(pids.helper);
}

INSTANTIATE_TEST_SUITE_P(Runs, ToolWithAHelper,
                         ::testing::Values(HelperCase{"EndingByItself", false, 0},
                                           HelperCase{"StoppedOnItsWay", true,
                                                      platform::kExitCodeSignalBase + 15}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExecTarrowCommandTest, ReportsTheToolsExitCode) {
  Scenario("fail");
  platform::SetEnv("TARROW_SIM_EXIT_CODE", "3", true);
  auto drained = RunPlan();
  EXPECT_EQ(drained.exitCode, 3);
  EXPECT_THAT(drained.lines, ::testing::Contains("Failed: plan corvane::install"));
}

TEST_F(ExecTarrowCommandTest, MissingToolClosesWithoutLinesAndMinusOne) {
  std::filesystem::create_directories(dir_ / "empty");
  UsePath((dir_ / "empty").string());
  // The command itself is still made, as RunPlan expects; that nothing could be started shows in
  // the exit code -1.
  auto drained = RunPlan();
  EXPECT_TRUE(drained.lines.empty());
  EXPECT_EQ(drained.exitCode, -1);
  EXPECT_TRUE(drained.exitChannelClosed);
}

TEST_F(ExecTarrowCommandTest, ToolThatIsNotExecutableCountsAsMissing) {
  std::filesystem::create_directories(dir_ / "bin");
  std::ofstream(dir_ / "bin" / "tarrow") << "#!/bin/sh\necho hello\n";
  // The owner gets no execute bit; had the script run, "hello" would have arrived as a line.
  std::filesystem::permissions(dir_ / "bin" / "tarrow", std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::owner_write);
  UsePath((dir_ / "bin").string());
  auto drained = RunPlan();
  EXPECT_TRUE(drained.lines.empty());
  EXPECT_EQ(drained.exitCode, -1);
}

TEST_F(ExecTarrowCommandTest, MissingProjectFolderMeansTheToolNeverStarts) {
  // The tool runs in this folder, so without it the start fails and gives -1, as for a missing
  // tool.
  std::filesystem::remove_all(dir_ / ".TProject");
  Scenario("success");
  auto drained = RunPlan();
  EXPECT_TRUE(drained.lines.empty());
  EXPECT_EQ(drained.exitCode, -1);
}

TEST_F(ExecTarrowCommandTest, DebugLineMasksPasswords) {
  Scenario("silent");
  log::SetLevel(log::Level::Debug);
  // Here the password is an argument of its own after --password. The second run has it inside the
  // JSON text, where the space before the colon must not prevent the masking.
  RunPlan({"--password", "hunter2"});
  // The parameters text of this run is "{}"; a second run carries a password.
  auto run = ExecTarrowCommand(
      {"plan", "run", "corvane::install", "--params", R"({"a":1,"console_password" : "s3cret"})"});
  ASSERT_TRUE(run.has_value());
  Drain(*run);
  std::string log = Log();
  EXPECT_THAT(log, HasSubstr("Executing tarrow command: tarrow --no-host-key-check plan run "
                             "corvane::install --params {} --password ******** --log-level debug"));
  EXPECT_THAT(log,
              HasSubstr(R"(--params {"a":1,"console_password" : "********"} --log-level debug)"));
  EXPECT_THAT(log, ::testing::Not(HasSubstr("hunter2")));
  EXPECT_THAT(log, ::testing::Not(HasSubstr("s3cret")));
  // The tool itself still gets the real values.
  EXPECT_THAT(RecordedLines(RecordPath()).front(), HasSubstr("hunter2"));
}

TEST_F(ExecTarrowCommandTest, StreamsManyLinesCompletely) {
  Scenario("lines");
  platform::SetEnv("TARROW_SIM_LINES", "20000", true);
  auto drained = RunPlan();
  // Lines are numbered from 0, so the last of 20000 is node19999; the count and the last line
  // together show that the end was not cut off.
  ASSERT_EQ(drained.lines.size(), 20000u);
  EXPECT_THAT(drained.lines.back(), HasSubstr("node19999.conf"));
  EXPECT_EQ(drained.exitCode, 0);
}

}  // namespace
}  // namespace ondra::utils
