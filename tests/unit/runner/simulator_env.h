/*
 * Lets a test run the tool simulator in a private setting and collect what a run produced. SetUp
 * changes state that belongs to the whole process, namely the current directory, environment
 * variables and the log writer, so two of these tests must not run at once in one process.
 * TearDown puts the directory and variables back from the saved copies and sends the log to
 * standard output again. Captured log text is shared under a mutex, so a test can read it while
 * another thread writes.
 */
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "base/channel.h"
#include "platform/environment.h"
#include "support/build_paths.h"
#include "utils/exec_tarrow_command.h"
#include "utils/log.h"

namespace ondra::testing_support {

// SimulatorEnv runs a test in a fresh working directory holding a project
// folder, with the tool simulator first on PATH and its scenario variables
// cleared; everything is restored afterwards.
class SimulatorEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    oldCwd_ = std::filesystem::current_path();
    // The clock's tick count in the name keeps the folders of successive tests apart.
    dir_ = std::filesystem::temp_directory_path() /
           ("ondra_runner_" +
            std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(dir_ / ".TProject");
    std::filesystem::current_path(dir_);
    // Saving has to come before the loop that unsets the variables. One that was not set is kept
    // as an empty optional, so that TearDown unsets it rather than setting it to an empty string.
    for (const char* name : kVariables) saved_.emplace_back(name, platform::GetEnv(name));
    for (const char* name : kVariables) platform::UnsetEnv(name);
    // PATH has just been unset, so its old value is taken from the first saved entry. This relies
    // on PATH being first in kVariables.
    UsePath(std::string(ondra::test::SimulatorDir()) + ondra::test::kPathListSeparator +
            saved_.front().second.value_or(""));
    platform::SetEnv("TARROW_SIM_RECORD", RecordPath(), true);
    platform::SetEnv("TARROW_SIM_DELAY_MS", "0", true);
    log::UseWriter([this](std::string_view text) {
      std::lock_guard lock(logMutex_);
      log_ += text;
    });
    log::SetLevel(log::Level::Info);
  }

  void TearDown() override {
    // The writer installed by SetUp holds a pointer to this fixture, so it must be replaced before
    // the fixture is destroyed.
    log::UseStdout();
    log::SetLevel(log::Level::Info);
    for (const auto& [name, value] : saved_) {
      if (value) {
        platform::SetEnv(name, *value, true);
      } else {
        platform::UnsetEnv(name);
      }
    }
    // The process leaves the folder before deleting it, since Windows refuses to remove a current
    // directory.
    std::filesystem::current_path(oldCwd_);
    // Passing an error code keeps a failed removal from throwing out of TearDown.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  void UsePath(const std::string& path) { platform::SetEnv("PATH", path, true); }
  void Scenario(const std::string& name) { platform::SetEnv("TARROW_SIM_SCENARIO", name, true); }

  std::string RecordPath() const { return (dir_ / "record.txt").string(); }

  // RecordedLines gives the lines the simulator appended to a record file.
  std::vector<std::string> RecordedLines(const std::string& path) const {
    // A file that cannot be opened gives an empty list, the same as an empty file.
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  std::string Log() {
    std::lock_guard lock(logMutex_);
    return log_;
  }

  // PATH must stay first, because SetUp reads the saved front entry as the old PATH. A variable a
  // test sets that is not listed here would carry over into later tests.
  static const inline std::vector<const char*> kVariables = {"PATH",
                                                             "TARROW_SIM_SCENARIO",
                                                             "TARROW_SIM_EXIT_CODE",
                                                             "TARROW_SIM_DELAY_MS",
                                                             "TARROW_SIM_LINES",
                                                             "TARROW_SIM_RECORD",
                                                             "TARROW_SIM_INFRA_VALUE",
                                                             "TARROW_SIM_VERSION",
                                                             "TARROW_SIM_VERSION_HANG",
                                                             "TARROW_SIM_INFRA_STATUS",
                                                             "TARROW_SIM_CHILD_PIDS"};

  std::filesystem::path dir_;

 private:
  std::filesystem::path oldCwd_;
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
  std::mutex logMutex_;
  std::string log_;
};

// Drained is everything one run produced, read in the documented order.
struct Drained {
  std::vector<std::string> lines;
  std::optional<int> exitCode;
  bool exitChannelClosed = false;
};

// Takes lines until Receive gives none, then the exit code, then asks once more. The flag becomes
// true when that last Receive gives nothing, so a second exit code would leave it false.
inline Drained Drain(const utils::TarrowRun& run) {
  Drained drained;
  while (auto line = run.lines->Receive()) drained.lines.push_back(std::move(*line));
  drained.exitCode = run.exitCode->Receive();
  drained.exitChannelClosed = !run.exitCode->Receive().has_value();
  return drained;
}

}  // namespace ondra::testing_support
