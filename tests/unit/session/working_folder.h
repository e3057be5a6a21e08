/*
 * Moves each test into its own temporary folder, so the static helpers can be given plain relative
 * names. The current directory belongs to the whole process, so tests in one process must not run
 * side by side.
 */
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace ondra::wizard::session::testing {

// WorkingFolder runs a test in a fresh empty folder as the working
// directory, removed afterwards.
class WorkingFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::string pattern =
        (std::filesystem::temp_directory_path() / "ondra_session_XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so the folder's real name is known only after this
    // call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    std::filesystem::current_path(folder_);
  }
  void TearDown() override {
    // Step out first, so the process is not left standing in a removed directory.
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }

  static void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
  static unsigned Permissions(const std::string& path) {
    // The mask drops setuid, setgid and sticky, leaving a value such as 0600.
    return static_cast<unsigned>(std::filesystem::status(path).permissions()) & 0777u;
  }

  std::filesystem::path folder_;

 private:
  std::filesystem::path previous_;
};

}  // namespace ondra::wizard::session::testing
