/*
 * Checks program lookup, child processes and browser launching against real files and the
 * simulator program. The tests start with the simulator's folder first on PATH, and those that
 * need another search path replace it through UsePath before the call under test. Files they
 * create go under the fixture's scratch folder, so cleanup and the restoring of PATH are left to
 * the fixture.
 */
#include "platform/process.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "support/build_paths.h"
#include "unit/runner/simulator_env.h"
#include "utils/open_browser.h"

namespace ondra::platform {
namespace {

namespace fs = std::filesystem;

class ProcessTest : public testing_support::SimulatorEnv {};

TEST_F(ProcessTest, FindExecutableSearchesPath) {
  auto found = FindExecutable("tarrow");
  ASSERT_TRUE(found.has_value());
#ifdef _WIN32
  const fs::path simulator = fs::path(ondra::test::SimulatorDir()) / "tarrow.exe";
#else
  const fs::path simulator = fs::path(ondra::test::SimulatorDir()) / "tarrow";
#endif
  // Compares the files themselves, so a different spelling of the same path still passes.
  EXPECT_TRUE(fs::equivalent(*found, simulator)) << *found;
  EXPECT_FALSE(FindExecutable("no-such-program-here").has_value());
  EXPECT_FALSE(FindExecutable("").has_value());

  // On POSIX systems a stream creates "plain" without execute permission, while a folder normally
  // has those bits set, so a test of the permission bits alone would accept "folder".
  fs::create_directories(dir_ / "bin");
  std::ofstream(dir_ / "bin" / "plain") << "data";
  fs::create_directories(dir_ / "bin" / "folder");
  UsePath((dir_ / "bin").string());
  EXPECT_FALSE(FindExecutable("plain").has_value()) << "not executable";
  EXPECT_FALSE(FindExecutable("folder").has_value()) << "a folder is no program";
}

TEST_F(ProcessTest, RunAndCaptureKeepsStandardOutput) {
  platform::SetEnv("TARROW_SIM_VERSION", "3.17.2", true);
  auto captured = RunAndCapture("tarrow", {"--version"});
  ASSERT_TRUE(captured.has_value()) << captured.error().message();
  EXPECT_EQ(captured->output, "3.17.2\n");
  EXPECT_EQ(captured->exitCode, 0);

  // A program that ran and failed still gives a value: the exit code 2 is data, and the error case
  // is kept for a program that could not be run.
  auto refused = RunAndCapture("tarrow", {"nonsense"});
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->output, "") << "standard error is not captured";
  EXPECT_EQ(refused->exitCode, 2);

  EXPECT_FALSE(RunAndCapture("no-such-program-here", {}).has_value());
}

TEST_F(ProcessTest, StartFailsInAMissingWorkingDirectory) {
  ChildProcess child("tarrow", {"--version"}, (dir_ / "absent").string());
  EXPECT_FALSE(child.Start().has_value());
  char buffer[16];
  EXPECT_EQ(child.Read(ChildProcess::Pipe::Out, buffer), 0u) << "the stream ends at once";
  EXPECT_FALSE(child.Wait().has_value());
}

TEST_F(ProcessTest, OpenBrowserWithoutAnOpenerIsAnError) {
  fs::create_directories(dir_ / "empty");
  UsePath((dir_ / "empty").string());
  auto opened = utils::OpenBrowser("https://example.invalid/");
  ASSERT_FALSE(opened.has_value());
  EXPECT_NE(opened.error().message().find("xdg-open"), std::string::npos);
}

TEST_F(ProcessTest, OpenBrowserStartsTheOpenerWithTheAddress) {
  // A stand-in opener that records its argument.
  fs::create_directories(dir_ / "bin");
  fs::path opener = dir_ / "bin" / "xdg-open";
  // The script writes a temporary file and then renames it, so "opened" appears with its content
  // complete and the loop below cannot read half a line.
  std::ofstream(opener) << "#!/bin/sh\necho \"$1\" > \"" << (dir_ / "opened").string() << ".tmp\"\n"
                        << "mv \"" << (dir_ / "opened").string() << ".tmp\" \""
                        << (dir_ / "opened").string() << "\"\n";
  fs::permissions(opener, fs::perms::owner_all);
  // The system folders stay on PATH because the script needs mv.
  UsePath((dir_ / "bin").string() + ":/usr/bin:/bin");
  ASSERT_TRUE(utils::OpenBrowser("https://example.invalid/x").has_value());
  // The script may still be running when OpenBrowser returns. If the file has not appeared after
  // 10 seconds, url stays empty and the comparison fails.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!fs::exists(dir_ / "opened") && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::yield();
  }
  std::ifstream in(dir_ / "opened");
  std::string url;
  std::getline(in, url);
  EXPECT_EQ(url, "https://example.invalid/x");
}

}  // namespace
}  // namespace ondra::platform
