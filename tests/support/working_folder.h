#pragma once

// WorkingFolder runs a test in a fresh empty folder made the working
// directory and removed afterwards: sessions, parameters files and logs are
// found relative to it.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/directory.h"

namespace ondra::testing {

class WorkingFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    folder_ = MakeFreshFolder();
    ASSERT_FALSE(folder_.empty());
    std::filesystem::current_path(folder_);
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }

  // Write makes a file (and its folders) below the working folder. A file
  // written with an age is dated that many minutes before now.
  static void Write(const std::string& path, const std::string& content = "{}",
                    int ageMinutes = 0) {
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent);
    std::ofstream(path, std::ios::binary) << content;
    if (ageMinutes != 0) {
      auto when = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(ageMinutes);
      std::filesystem::last_write_time(path, when);
    }
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
  // Permissions are the nine rwx bits as the platform layer reads them: on
  // Windows from the access list, so that "private" means the same there.
  static unsigned Permissions(const std::string& path) {
    auto status = platform::PathStatus(path);
    return status ? status->permissions : 0u;
  }

  std::filesystem::path folder_;

 private:
  // A folder of a random name under the temporary folder, made by this call
  // (create_directory fails for a name another run has taken), or an empty
  // path. Six random letters, as mkdtemp gives: some screens show the path,
  // and tests expect it on one line.
  static std::filesystem::path MakeFreshFolder() {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device seed;
    std::mt19937_64 random(seed());
    auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string name = "ondra_test_";
      for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
      auto candidate = base / name;
      std::error_code error;
      if (std::filesystem::create_directory(candidate, error)) return candidate;
    }
    return {};
  }

  std::filesystem::path previous_;
};

}  // namespace ondra::testing
