// The welcome screen of the running wizard, read off a 100 x 30 terminal.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "e2e/terminal.h"
#include "support/build_paths.h"

namespace ondra::e2e {
namespace {

namespace fs = std::filesystem;

class ScreensWelcome : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    dir_ = fs::temp_directory_path() / ("ondra_screens_e2e_" + std::to_string(random()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    terminal_.reset();
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  Terminal& Start() {
    const char* path = std::getenv("PATH");
    TerminalOptions options;
    options.program = ondra::test::OndraBinary();
    options.args = {"wizard"};
    options.env = {{"PATH", std::string(ondra::test::SimulatorDir()) + ":" + (path ? path : "")}};
    options.workdir = dir_.string();
    options.cols = 100;
    options.rows = 30;
    terminal_ = std::make_unique<Terminal>(options);
    return *terminal_;
  }

  fs::path dir_;
  std::unique_ptr<Terminal> terminal_;
};

std::vector<std::string> Welcome(const std::vector<std::string>& rows,
                                 const std::vector<std::string>& tail) {
  std::vector<std::string> lines = {
      "Welcome to Ostrand Installation Manager",
      std::string(100, '_'),
      "",
      "Install or upgrade Kolvex (KX).",
      "",
      "Your KX licence also covers Ostrand Beacon and Ostrand Ledger, so you can bring them into "
      "the same",
      "infrastructure whenever you are ready.",
      "",
      "What would you like to do?",
      "",
  };
  lines.insert(lines.end(), rows.begin(), rows.end());
  lines.insert(lines.end(), tail.begin(), tail.end());
  return lines;
}

// The full help, shown until the user hides it, fills the last two rows,
// its columns as wide as their widest entry.
void ExpectScreen(Terminal& t, std::vector<std::string> expected) {
  const std::vector<std::string> help = {
      "    ↑↓: navigate                 ENTER:  continue  CTRL+E: exit",
      "CTRL+K: hide keyboard shortcuts  CTRL+H: help",
  };
  while (expected.size() < 28) expected.emplace_back();
  expected.insert(expected.end(), help.begin(), help.end());
  EXPECT_TRUE(t.WaitFor([&] { return t.Lines() == expected; }, 5s)) << t.Screen();
  EXPECT_EQ(t.Lines(), expected);
}

TEST_F(ScreensWelcome, ExactTextWithAndWithoutEarlierSessions) {
  Terminal& t = Start();
  ASSERT_TRUE(t.WaitForText("What would you like to do?", 10s)) << t.Screen();
  ExpectScreen(t, Welcome({"[*] Install", "[ ] Upgrade"}, {}));

  t.SendKey("down");
  ExpectScreen(
      t,
      Welcome({"[ ] Install", "[*] Upgrade"},
              {"",
               "Before upgrading your installation, check for any major changes introduced in the "
               "new KX version.",
               "You can review version-specific upgrade cautions on the KX documentation site."}));
  t.Terminate();
  EXPECT_TRUE(t.WaitForExit(10s).has_value());
}

TEST_F(ScreensWelcome, LoadRowWithARunRecord) {
  fs::create_directories(dir_ / "data");
  std::ofstream(dir_ / "data" / "fail_install_20260122_105230.json") << "{}";
  Terminal& t = Start();
  ASSERT_TRUE(t.WaitForText("What would you like to do?", 10s)) << t.Screen();
  t.SendKey("up");
  ExpectScreen(t, Welcome({"[ ] Install", "[ ] Upgrade", "",
                           "Or you can return to one of your previous Ostrand Installation "
                           "Manager (Ondra) sessions:",
                           "", "[*] I want to select and load a previous session"},
                          {}));
  t.SendKey("enter");
  ASSERT_TRUE(t.WaitForText("Which session would you like to return to?")) << t.Screen();
  EXPECT_NE(t.Screen().find("[*] fail_install_20260122_105230"), std::string::npos) << t.Screen();
  t.Terminate();
  EXPECT_TRUE(t.WaitForExit(10s).has_value());
}

TEST_F(ScreensWelcome, ExitWarningStaysThenLeaves) {
  Terminal& t = Start();
  ASSERT_TRUE(t.WaitForText("What would you like to do?", 10s)) << t.Screen();
  t.SendKey("down");
  t.SendKey("ctrl+e");
  ASSERT_TRUE(t.WaitForText("Are you sure you want to leave Ostrand Installation Manager (Ondra)?"))
      << t.Screen();
  EXPECT_NE(t.Screen().find("[*] No, I want to stay\n[ ] Yes, I want to leave Ondra"),
            std::string::npos)
      << t.Screen();
  t.SendKey("enter");
  // Back on the welcome screen with the row it left from.
  ASSERT_TRUE(t.WaitForText("[*] Upgrade")) << t.Screen();
  t.SendKey("ctrl+e");
  ASSERT_TRUE(t.WaitForText("Press ENTER to proceed.")) << t.Screen();
  t.SendKeys({"down", "enter"});
  auto status = t.WaitForExit(10s);
  ASSERT_TRUE(status.has_value()) << t.Screen();
  EXPECT_EQ(status->code, 0);
  EXPECT_TRUE(fs::exists(dir_ / ".lastsession"));
}

}  // namespace
}  // namespace ondra::e2e
