// A plain command stopped on its way, as a user does with ctrl+c at the
// terminal (the terminal signals Ondra's process group, not the tool's) or
// a system with a terminate or hang-up signal: the tool and everything it
// started end, and Ondra says why and ends with a status that tells the
// signal.

#include <signal.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "e2e/terminal.h"
#include "support/build_paths.h"
#include "support/process_alive.h"
#include "unit/cli/ondra_run.h"

namespace ondra::testing {
namespace {

using namespace std::chrono_literals;

struct StopCase {
  const char* name;
  int signal;  // sent to Ondra; 0: ctrl+c typed at the terminal
  int status;  // Ondra's exit status
  std::string reason;
};
void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

class PlanStopped : public ::testing::TestWithParam<StopCase> {};

TEST_P(PlanStopped, EndsTheToolAndAllItStartedAndSaysWhy) {
  const StopCase& c = GetParam();
  OndraRun folder;  // only its scratch folder
  folder.Write("params.json", R"({"primary_host":"kx-primary.example.test"})");
  const std::string pidsFile = (folder.dir() / "pids").string();
  const char* path = std::getenv("PATH");
  e2e::TerminalOptions options;
  options.program = ondra::test::OndraBinary();
  options.args = {"install", "params.json"};
  options.env = {{"PATH", std::string(ondra::test::SimulatorDir()) + ":" + (path ? path : "")},
                 {"TARROW_SIM_SCENARIO", "child"},
                 {"TARROW_SIM_DELAY_MS", "200"},
                 {"TARROW_SIM_CHILD_PIDS", pidsFile}};
  options.workdir = folder.dir().string();
  e2e::Terminal t(options);

  HelperPids pids;
  ASSERT_TRUE(t.WaitFor(
      [&] {
        pids = ReadHelperPids(pidsFile);
        return pids.helper != 0 && t.Output().find("Starting: task") != std::string::npos;
      },
      20s))
      << t.Output();
  if (c.signal == 0) {
    t.SendKey("ctrl+c");
  } else {
    t.Signal(c.signal);
  }
  auto status = t.WaitForExit(15s);
  if (!status) {
    KillProcess(pids.helper);
    KillProcess(pids.tool);
  }
  ASSERT_TRUE(status.has_value()) << t.Output();
  EXPECT_TRUE(status->exited()) << "signal " << status->signal;
  EXPECT_EQ(status->code, c.status) << t.Output();
  EXPECT_NE(t.Output().find("corvane install failed: " + c.reason), std::string::npos)
      << t.Output();
  EXPECT_EQ(t.Output().find("Finished: plan"), std::string::npos) << "the plan ran to its end";
  auto allGone = [&] { return !ProcessRunning(pids.tool) && !ProcessRunning(pids.helper); };
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!allGone() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  EXPECT_FALSE(ProcessRunning(pids.tool)) << "the tool runs on";
  EXPECT_FALSE(ProcessRunning(pids.helper)) << "what the tool started runs on";
  KillProcess(pids.helper);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, PlanStopped,
    ::testing::Values(StopCase{"CtrlCAtTheTerminal", 0, 130, "stopped by signal 2 (SIGINT)"},
                      StopCase{"Terminate", SIGTERM, 143, "stopped by signal 15 (SIGTERM)"},
                      StopCase{"HangUp", SIGHUP, 129, "stopped by signal 1 (SIGHUP)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ondra::testing
