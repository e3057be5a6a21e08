#pragma once

// Walking the running wizard against the tool simulator: a scratch folder
// with a home and an SSH key, the wizard started in a pseudo-terminal with
// the simulator first on PATH, and what the tool was given and the program
// left behind, read back for checks.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/terminal.h"
#include "e2e/walk.h"
#include "support/build_paths.h"

namespace ondra::e2e {

namespace fs = std::filesystem;

inline constexpr const char* kSshPassword = "S3cret-Pa55word";

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class WizardRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    dir_ = fs::temp_directory_path() / ("ondra_road_e2e_" + std::to_string(random()));
    fs::create_directories(dir_ / "home" / ".ssh");
    // A key as the pre-flight rule wants it: a private key only this user
    // reads (the screens refuse what "ondra check" calls an error).
    const fs::path key = dir_ / "home" / ".ssh" / "id_ed25519";
    std::ofstream(key) << "-----BEGIN OPENSSH PRIVATE KEY-----\nnot a real key\n";
    fs::permissions(key, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
  }
  void TearDown() override {
    terminal_.reset();
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  Terminal& Start(const std::string& scenario, int cols = 100, int rows = 30,
                  const std::map<std::string, std::string>& extraEnv = {}) {
    const char* path = std::getenv("PATH");
    TerminalOptions options;
    options.program = ondra::test::OndraBinary();
    options.args = {"wizard"};
    options.env = {{"PATH", std::string(ondra::test::SimulatorDir()) + ":" + (path ? path : "")},
                   {"HOME", (dir_ / "home").string()},
                   {"TARROW_SIM_SCENARIO", scenario},
                   {"TARROW_SIM_DELAY_MS", "1"},
                   {"TARROW_SIM_RECORD", (dir_ / "record").string()}};
    for (const auto& [name, value] : extraEnv) options.env.insert_or_assign(name, value);
    options.workdir = dir_.string();
    options.cols = cols;
    options.rows = rows;
    terminal_ = std::make_unique<Terminal>(options);
    Terminal& t = *terminal_;
    auto tipShown = [&] { return t.Output().find("Press ENTER") != std::string::npos; };
    if (t.WaitFor([&] { return t.AltScreen() || tipShown(); }, 10s) && !t.AltScreen()) {
      t.SendKey("enter");
    }
    return t;
  }

  static void Walk(Terminal& t, const std::vector<Visit>& visits) {
    std::string missed = e2e::Walk(t, visits);
    ASSERT_TRUE(missed.empty()) << missed;
  }

  // The arguments of the tool's runs of this plan, one JSON array line each.
  std::vector<std::string> PlanRuns(const std::string& plan) const {
    std::vector<std::string> runs;
    std::ifstream in(dir_ / "record");
    for (std::string line; std::getline(in, line);) {
      if (line.find("\"" + plan + "\"") != std::string::npos) runs.push_back(line);
    }
    return runs;
  }

  fs::path RunRecord(const std::string& prefix) const {
    if (!fs::exists(dir_ / "data")) return {};
    for (const auto& entry : fs::directory_iterator(dir_ / "data")) {
      if (entry.path().filename().string().rfind(prefix, 0) == 0) return entry.path();
    }
    return {};
  }

  // The parameters text of a recorded run, the console password replaced
  // by "PW" once its form is checked.
  static std::string ParamsOf(const std::string& run) {
    const std::string flag = R"("--params",")";
    std::size_t at = run.find(flag);
    if (at == std::string::npos) return "";
    // The recording escapes the text as a JSON string: undo that.
    std::string text;
    for (std::size_t i = at + flag.size(); i < run.size() && run[i] != '"'; ++i) {
      if (run[i] == '\\' && i + 1 < run.size()) ++i;
      text += run[i];
    }
    const std::string key = R"("console_password":")";
    std::size_t value = text.find(key);
    if (value == std::string::npos) return text;
    value += key.size();
    const std::string allowed =
        "0123456789@#$%abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const std::size_t end = text.find('"', value);
    if (end == std::string::npos || end - value != 32 ||
        text.find_first_not_of(allowed, value) < end) {
      return text;
    }
    return text.replace(value, 32, "PW");
  }

  // No file of the working folder but the tool's own record, and nothing
  // the program wrote to the terminal, holds the SSH password in the clear.
  void ExpectPasswordNowhere(Terminal& t) const {
    EXPECT_EQ(t.Output().find(kSshPassword), std::string::npos);
    for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
      if (!entry.is_regular_file() || entry.path().filename().string().rfind("record", 0) == 0) {
        continue;
      }
      EXPECT_EQ(ReadFile(entry.path()).find(kSshPassword), std::string::npos) << entry.path();
    }
  }

  static void Leave(Terminal& t) {
    t.SendKey("ctrl+e");
    ASSERT_TRUE(t.WaitForText("Yes, I want to leave")) << t.Screen();
    t.SendKeys({"down", "enter"});
    auto status = t.WaitForExit(10s);
    ASSERT_TRUE(status.has_value()) << t.Screen();
    EXPECT_EQ(status->code, 0);
    EXPECT_TRUE(t.TermiosUnchanged());
  }

  fs::path dir_;
  std::unique_ptr<Terminal> terminal_;
};

}  // namespace ondra::e2e
