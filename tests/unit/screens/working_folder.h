#pragma once

// A fresh temporary folder made the working directory for one test, since
// the screens look for earlier sessions relative to it.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace ondra::wizard::screens::testing {

class WorkingFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::temp_directory_path() /
              (std::string("ondra_screens_") + info->test_suite_name() + "_" + info->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    std::filesystem::current_path(folder_);
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }

  // Write makes a file (and its folders) below the working folder. A record
  // written with an age is dated that many minutes before now.
  static void Write(const std::string& path, const std::string& content = "{}",
                    int ageMinutes = 0) {
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent);
    std::ofstream(path) << content;
    auto when = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(ageMinutes);
    std::filesystem::last_write_time(path, when);
  }

 private:
  std::filesystem::path previous_;
  std::filesystem::path folder_;
};

}  // namespace ondra::wizard::screens::testing
