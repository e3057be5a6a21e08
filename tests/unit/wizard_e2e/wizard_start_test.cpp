// The running wizard in a pseudo-terminal: start, keys it must ignore, the
// ways it ends (a fatal error included), terminal sizes it must survive and
// the log files it writes to.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "e2e/terminal.h"
#include "support/build_paths.h"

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
    options.program = ondra::test::OndraBinary();
    options.args = std::move(args);
    options.env = {{"PATH", std::string(ondra::test::SimulatorDir()) + ":" + (path ? path : "")}};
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
  static constexpr const char* kLoadRow = "[*] I want to select and load a previous session";

  // From the welcome screen to the session list, by the last row.
  static void OpenSessionList(Terminal& t) {
    ASSERT_TRUE(t.WaitForText(kWelcome)) << t.Screen();
    if (t.Screen().find(kLoadRow) == std::string::npos) t.SendKey("up");
    ASSERT_TRUE(t.WaitForText(kLoadRow)) << t.Screen();
    t.SendKey("enter");
  }

  // The wizard's own log, named when the process started.
  fs::path StartLog() const {
    for (const auto& entry : fs::directory_iterator(dir_)) {
      if (entry.path().filename().string().rfind("OndraLog_", 0) == 0) return entry.path();
    }
    return {};
  }

  // Lines of a file that hold the text; 0 for a file that is not there.
  static int LinesWith(const fs::path& file, const std::string& text) {
    if (file.empty()) return 0;
    std::ifstream in(file);
    int count = 0;
    for (std::string line; std::getline(in, line);) count += line.find(text) != std::string::npos;
    return count;
  }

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

TEST_F(WizardStart, FatalErrorIsLeftOnTheNormalScreen) {
  // A session to offer, and a "data" that cannot be listed: opening the
  // session list is fatal.
  std::ofstream(dir_ / ".lastsession") << "{}";
  std::ofstream(dir_ / "data") << "not a folder";
  Terminal& t = Start(100, 30);
  ASSERT_TRUE(WaitForWizard(t)) << t.Screen();
  OpenSessionList(t);
  auto status = t.WaitForExit(10s);
  ASSERT_TRUE(status.has_value()) << t.Screen();
  EXPECT_TRUE(status->exited()) << "signal " << status->signal;
  EXPECT_EQ(status->code, 1);
  EXPECT_FALSE(t.AltScreen());
  EXPECT_TRUE(t.TermiosUnchanged());
  EXPECT_NE(t.Screen().find("error reading folder ./data"), std::string::npos) << t.Screen();
}

TEST_F(WizardStart, OneResizeReachesTheScreensOnce) {
  Terminal& t = Start(100, 30, {"wizard", "-d"});
  ASSERT_TRUE(WaitForWizard(t)) << t.Screen();
  ASSERT_TRUE(t.WaitForText("CTRL+K: hide keyboard shortcuts")) << t.Screen();
  t.Resize(120, 40);
  const std::string resized = "window size: 120 x 40";
  ASSERT_TRUE(t.WaitFor([&] { return LinesWith(StartLog(), resized) >= 1; }, 5s)) << t.Screen();
  // The size watcher reports the change just before it sends its message; a
  // key typed after that report reaches the screen after that message and
  // after anything sent at the resize itself.
  ASSERT_TRUE(t.WaitFor(
      [&] {
        return t.Output().find("terminal size changed: 100 x 30 -> 120 x 40") != std::string::npos;
      },
      5s))
      << t.Output();
  t.SendKey("ctrl+k");
  ASSERT_TRUE(t.WaitForNoText("hide keyboard shortcuts")) << t.Screen();
  EXPECT_EQ(LinesWith(StartLog(), resized), 1);
  ExpectCleanEnd(t);
}

TEST_F(WizardStart, ALoadedSessionsWarningsGoToItsOwnLog) {
  // An earlier run with its own log, and a password no one can decrypt.
  fs::create_directories(dir_ / "data");
  std::ofstream(dir_ / "data" / "fail_earlier_20250101_000000.json")
      << R"({"config": {"OndraLog": "earlier.log", "ondra_version": "0.1.0"},)"
      << R"( "sshPassword_encrypted": "AAAA"})";
  const std::string warning = "Warning: Failed to decrypt SSH password from session";
  Terminal& t = Start(100, 30);
  ASSERT_TRUE(WaitForWizard(t)) << t.Screen();
  // Loaded twice: the first warning comes while this run's answers are in
  // use, the second after the record's answers (and its log) replaced them.
  for (int load = 1; load <= 2; ++load) {
    OpenSessionList(t);
    ASSERT_TRUE(t.WaitForText("[*] fail_earlier_20250101_000000")) << t.Screen();
    t.SendKey("enter");
    ASSERT_TRUE(t.WaitFor(
        [&] {
          return LinesWith(StartLog(), warning) + LinesWith(dir_ / "earlier.log", warning) == load;
        },
        5s))
        << t.Screen();
  }
  EXPECT_EQ(LinesWith(StartLog(), warning), 1);
  EXPECT_EQ(LinesWith(dir_ / "earlier.log", warning), 1);
  ExpectCleanEnd(t);
}

struct SizeCase {
  const char* name;
  int cols;
  int rows;
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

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
