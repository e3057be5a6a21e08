// The Windows installation's steps, each "cmd /c start /min powershell …":
// "start" hands the streams it was given on to the window it opens, so a
// step run with pipes would wait for the whole installation in that window.
// A stand-in cmd.exe starts a helper that never ends, as that window runs
// on: the step still returns at once.

#ifdef _WIN32

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>
#include <utility>

#include <gtest/gtest.h>

#include "platform/environment.h"
#include "platform/tool_install.h"
#include "support/build_paths.h"
#include "support/process_alive.h"
#include "unit/runner/simulator_env.h"

namespace ondra::platform {
namespace {

using namespace std::chrono_literals;

class InstallStep : public testing_support::SimulatorEnv {};

TEST_F(InstallStep, ReturnsWhileTheWindowItOpenedRunsOn) {
  namespace fs = std::filesystem;
  fs::create_directories(dir_ / "bin");
  // The package only has to be there: its access list is set before the steps.
  std::ofstream(dir_ / "p.msi") << "package";
  fs::copy_file(fs::path(ondra::test::SimulatorDir()) / "tarrow.exe", dir_ / "bin" / "cmd.exe");
  UsePath((dir_ / "bin").string());
  const std::string pidsFile = (dir_ / "pids").string();
  platform::SetEnv("TARROW_SIM_CHILD_PIDS", pidsFile, true);

  std::vector<InstallOutcome> outcomes;
  auto steps = std::async(std::launch::async, [&] {
    bool first = true;
    InstallToolPackageStepwise(
        {.folder = dir_.string(), .packageName = "p.msi"},
        [&first](const InstallCommand&) { return std::exchange(first, false); },
        [&outcomes](const InstallOutcome& outcome) { outcomes.push_back(outcome); });
  });
  const bool returned = steps.wait_for(20s) == std::future_status::ready;
  const ondra::testing::HelperPids pids = ondra::testing::ReadHelperPids(pidsFile);
  EXPECT_NE(pids.helper, 0) << "the stand-in never started its helper";
  EXPECT_TRUE(returned) << "the step waited for the window it opened";
  EXPECT_TRUE(ondra::testing::ProcessRunning(pids.helper)) << "the window's program was ended";
  ondra::testing::KillProcess(pids.helper);
  steps.wait();
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].status, InstallStatus::Installed) << outcomes[0].output;
}

}  // namespace
}  // namespace ondra::platform

#endif
