// The running wizard in a pseudo-terminal: start, keys it must ignore, the
// ways it ends, and terminal sizes it must survive.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "e2e/terminal.h"

namespace ondra::e2e {
namespace {

namespace fs = std::filesystem;

class WizardStart : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    dir_ = fs::temp_directory_path() / ("ondra_wizard_e2e_" + std::to_string(random()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    terminal_.reset();
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  Terminal& Start(int cols, int rows, std::vector<std::string> args = {"wizard"}) {
    const char* path = std::getenv("PATH");
    TerminalOptions options;
    options.program = ONDRA_BINARY_PATH;
    options.args = std::move(args);
    options.env = {{"PATH", std::string(ONDRA_SIMULATOR_DIR) + ":" + (path ? path : "")}};
    options.workdir = dir_.string();
    options.cols = cols;
    options.rows = rows;
    terminal_ = std::make_unique<Terminal>(options);
    return *terminal_;
  }

  // Below the recommended size the wizard first shows a tip and waits for
  // enter; the tip may have scrolled out of a small screen, so look in all
  // that was written.
  static bool WaitForWizard(Terminal& t) {
    auto tipShown = [&] { return t.Output().find("Press ENTER") != std::string::npos; };
    if (t.WaitFor([&] { return t.AltScreen() || tipShown(); }, 10s) && !t.AltScreen()) {
      t.SendKey("enter");
    }
    // A first frame means the loop runs, with its signal handling in place.
    return t.WaitFor(
        [&] { return t.AltScreen() && t.Screen().find_first_not_of(" \n") != std::string::npos; },
        10s);
  }

  static constexpr const char* kWelcome = "What would you like to do?";

  static void ExpectCleanEnd(Terminal& t) {
    t.Terminate();
    auto status = t.WaitForExit(10s);
    ASSERT_TRUE(status.has_value()) << t.Screen();
    EXPECT_TRUE(status->exited()) << "signal " << status->signal;
    EXPECT_EQ(status->code, 0);
    EXPECT_FALSE(t.AltScreen());
    EXPECT_TRUE(t.TermiosUnchanged());
  }

  fs::path dir_;
  std::unique_ptr<Terminal> terminal_;
};

TEST_F(WizardStart, CtrlCDoesNothingAndTerminateRestoresTheTerminal) {
  Terminal& t = Start(100, 30);
  ASSERT_TRUE(WaitForWizard(t)) << t.Screen();
  ASSERT_TRUE(t.WaitForText(kWelcome)) << t.Screen();
  t.SendKey("ctrl+c");
  // A quit would end the process well within this bound.
  EXPECT_FALSE(t.WaitForExit(500ms).has_value()) << "ctrl+c ended the wizard";
  EXPECT_TRUE(t.WaitForText(kWelcome)) << t.Screen();
  ExpectCleanEnd(t);
  EXPECT_TRUE(fs::exists(dir_ / ".lastsession")) << "a terminate signal saves the session";
}

TEST_F(WizardStart, TipBelowTheRecommendedSizeWaitsForEnter) {
  Terminal& t = Start(90, 40);
  // The tip may have scrolled out of a small screen: look for it in what was
  // written. It is wrapped at the terminal's width.
  const std::string tip =
      "Tip: The current dimensions of this terminal window are 90x40. For a better experience,"
      "\r\nresize to a minimum of 100x30.\r\n";
  ASSERT_TRUE(t.WaitFor([&] { return t.Output().find(tip) != std::string::npos; }, 5s))
      << t.Output();
  ASSERT_TRUE(t.WaitForText("Press ENTER to continue.")) << t.Screen();
  EXPECT_FALSE(t.AltScreen());
  t.SendKey("enter");
  EXPECT_TRUE(t.WaitForText(kWelcome)) << t.Screen();
  ExpectCleanEnd(t);
}

TEST_F(WizardStart, HelpPageAndFullHelpKeys) {
  Terminal& t = Start(100, 30);
  ASSERT_TRUE(WaitForWizard(t)) << t.Screen();
  ASSERT_TRUE(t.WaitForText("CTRL+K: hide keyboard shortcuts")) << t.Screen();
  t.SendKey("ctrl+k");
  ASSERT_TRUE(t.WaitFor([&] { return t.Screen().find("hide keyboard") == std::string::npos; }, 5s))
      << t.Screen();
  t.SendKey("ctrl+k");
  ASSERT_TRUE(t.WaitForText("CTRL+K: hide keyboard shortcuts")) << t.Screen();
  t.SendKey("ctrl+h");
  ASSERT_TRUE(t.WaitForText("Welcome to Ostrand Installation Manager - Help")) << t.Screen();
  t.SendKey("esc");
  EXPECT_TRUE(t.WaitForText(kWelcome)) << t.Screen();
  ExpectCleanEnd(t);
}

TEST_F(WizardStart, DebugLogGoesToItsFileNotToTheScreen) {
  Terminal& t = Start(100, 30, {"wizard", "-d"});
  ASSERT_TRUE(WaitForWizard(t)) << t.Screen();
  ASSERT_TRUE(t.WaitForText(kWelcome)) << t.Screen();
  ExpectCleanEnd(t);
  EXPECT_EQ(t.Output().find("Debug logs enabled"), std::string::npos);
  EXPECT_EQ(t.Output().find("level="), std::string::npos);
  int logFiles = 0;
  for (const auto& entry : fs::directory_iterator(dir_)) {
    if (entry.path().filename().string().rfind("OndraLog_", 0) != 0) continue;
    ++logFiles;
    std::ifstream in(entry.path());
    std::string first;
    std::getline(in, first);
    EXPECT_NE(first.find(" Debug logs enabled"), std::string::npos) << first;
  }
  EXPECT_EQ(logFiles, 1);
}

TEST_F(WizardStart, ExitWarningLeavesAndSavesTheSession) {
  Terminal& t = Start(100, 30);
  ASSERT_TRUE(WaitForWizard(t)) << t.Screen();
  ASSERT_TRUE(t.WaitForText(kWelcome)) << t.Screen();
  t.SendKey("ctrl+e");
  ASSERT_TRUE(t.WaitForText("Yes, I want to leave Ondra")) << t.Screen();
  t.SendKeys({"down", "enter"});
  auto status = t.WaitForExit(10s);
  ASSERT_TRUE(status.has_value()) << t.Screen();
  EXPECT_TRUE(status->exited());
  EXPECT_EQ(status->code, 0);
  EXPECT_TRUE(t.TermiosUnchanged());
  EXPECT_TRUE(fs::exists(dir_ / ".lastsession"));
}

TEST_F(WizardStart, SurvivesAResizeStorm) {
  Terminal& t = Start(100, 30);
  ASSERT_TRUE(WaitForWizard(t)) << t.Screen();
  for (int i = 0; i < 60; ++i) {
    t.Resize(40 + (i * 37) % 200, 8 + (i * 13) % 60);
    t.Pump();
  }
  t.Resize(100, 30);
  EXPECT_TRUE(t.WaitForText(kWelcome)) << t.Screen();
  EXPECT_TRUE(t.Running());
  ExpectCleanEnd(t);
}

struct SizeCase {
  const char* name;
  int cols;
  int rows;
};

class WizardSize : public WizardStart, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(WizardSize, StartsAndEndsCleanly) {
  Terminal& t = Start(GetParam().cols, GetParam().rows);
  ASSERT_TRUE(WaitForWizard(t)) << t.Screen();
  EXPECT_TRUE(t.Running());
  ExpectCleanEnd(t);
}

INSTANTIATE_TEST_SUITE_P(Terminals, WizardSize,
                         ::testing::Values(SizeCase{"Tiny", 20, 5}, SizeCase{"Huge", 300, 100}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace ondra::e2e
