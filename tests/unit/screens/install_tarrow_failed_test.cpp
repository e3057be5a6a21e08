/*
 * Checks the screen shown when the Tarrow installation fails: that it opens at the end of its log,
 * names the log file if there is one, and offers a retry. A retry is a jump to a step by name, so
 * another test walks the real workflows to confirm that the name leads to the progress screen. The
 * path given to the model sets the header and leaves the retry target unchanged.
 */
#include "wizard/components/kx/screens/installTarrowFailed/installTarrowFailed.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "commands.h"
#include "screen_fit.h"
#include "tui/style/style.h"
#include "wizard/common/messages.h"
#include "wizard/components/kx/screens/installTarrowProgress/installTarrowProgress.h"
#include "wizard/components/kx/workflows/workflows.h"

namespace ondra::wizard::screens::installTarrowFailed {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using Outcomes = std::vector<std::string>;

std::vector<std::string> LongLog() {
  std::vector<std::string> log(15, "");
  log.push_back("Installing Tarrow...");
  for (int i = 0; i < 60; ++i) log.push_back("output line " + std::to_string(i));
  log.push_back("Error installing tarrow: \x1b[1;31mdisk full\x1b[0m\r");
  return log;
}

TEST(InstallTarrowFailed, ShowsTheEndOfTheLogAndWhereTheFileIs) {
  for (ScreenSize size : testing::CheckedSizes()) {
    Model model(LongLog(), "/work/TarrowInstall_20260101_120000.log", "install", size);
    std::string view = model.View(size);
    EXPECT_TRUE(testing::Fits(view, size));
    std::string plain = tui::style::StripAnsi(view);
    // Using at(0) makes an empty view throw, where plain indexing would be undefined.
    std::string first = testing::Rows(view).at(0);
    EXPECT_TRUE(first.starts_with("Install - Downloading Tarrow")) << first;
    EXPECT_TRUE(first.ends_with("Progress: Interrupted")) << first;
    EXPECT_THAT(plain, HasSubstr("❌ Tarrow installation failed.\n"));
    EXPECT_THAT(plain, HasSubstr("Error installing tarrow: disk full"));
    EXPECT_THAT(plain, Not(HasSubstr("output line 0\n")));
    // The advice may wrap differently at each size, so it is matched in the flattened view.
    EXPECT_THAT(testing::Flat(view),
                HasSubstr("View the details of the installation log to understand what went "
                          "wrong. To retry installation, press CTRL+R."));
    EXPECT_THAT(plain, HasSubstr("The log file is located at: \n"
                                 "/work/TarrowInstall_20260101_120000.log\n"));
    EXPECT_THAT(plain, HasSubstr("CTRL+R"));
    EXPECT_THAT(plain, Not(HasSubstr("CTRL+H")));

    // The start of the log is a scroll up.
    testing::Press(model, {"home"});
    // The opening line is the sixteenth entry, behind the empty ones, and still has to be in view
    // after home at each checked size.
    EXPECT_THAT(tui::style::StripAnsi(model.View(size)), HasSubstr("Installing Tarrow..."));
  }
}

TEST(InstallTarrowFailed, Keys) {
  struct Case {
    const char* path;
    const char* key;
    Outcomes outcome;
  };
  const Case cases[] = {
      // A retry is a new download: the progress step shown afresh, not the
      // workflow from its start.
      {"install", "ctrl+r", {"goto:installTarrowProgress"}},
      {"upgrade", "ctrl+r", {"goto:installTarrowProgress"}},
      {"install", "ctrl+e", {"save:toggled_controls_state", "warning"}},
      {"upgrade", "ctrl+k", {"save:toggled_controls_state"}},
      {"install", "down", {}},
      {"install", "enter", {}},
      {"install", "ctrl+b", {}},
      {"install", "ctrl+h", {}},
  };
  for (const Case& c : cases) {
    // Each case gets its own model, so help toggled by one key cannot affect the next.
    Model model(LongLog(), "l", c.path, {100, 30});
    EXPECT_EQ(testing::Outcome(model.Update(testing::Key(c.key)).second), c.outcome)
        << c.path << " " << c.key;
  }
  Model model(LongLog(), "l", "upgrade", {100, 30});
  EXPECT_EQ(model.headerPath, "Upgrade");
  EXPECT_EQ(testing::Outcome(model.Init()), (Outcomes{"clear", "get:toggled_controls_state"}));
  // The toggled help is in the returned model; the comparison below relies on the original keeping
  // its state.
  auto [toggled, save] = model.Update(testing::Key("ctrl+k"));
  EXPECT_NE(toggled.chrome.help.ShowAll(), model.chrome.help.ShowAll());
  for (bool shown : {false, true}) {
    auto [next, cmd] = model.Update(ReceiveDataMsg{{{"toggled_controls_state", shown}}});
    EXPECT_EQ(next.chrome.help.ShowAll(), shown);
  }
  EXPECT_EQ(testing::Outcome(model.Update(tui::WindowSizeMsg{80, 24}).second), Outcomes{"clear"});
}

// The step a retry shows is the progress screen, in both workflows.
TEST(InstallTarrowFailed, BothWorkflowsNameTheStepARetryShows) {
  for (const char* name : {workflows::kInstall, workflows::kUpgrade}) {
    int found = 0;
    for (const Stage& stage : *workflows::Lookup(workflows::DefaultRegistry(), name).Stages) {
      for (const Step& step : stage.Steps) {
        // Steps are matched by the same name constant the progress screen exports, and the others
        // are skipped.
        if (step.Name != installTarrowProgress::kStepName) continue;
        ++found;
        EXPECT_NE(step.Screen.As<installTarrowProgress::Model>(), nullptr) << name;
      }
    }
    // Exactly one match is needed. None would leave the retry without a target, and would also
    // mean the type check above never ran; two would make the name ambiguous.
    EXPECT_EQ(found, 1) << name;
  }
}

// A log file that was never written is not named.
TEST(InstallTarrowFailed, NamesNoLogFileWithoutOne) {
  // An empty path stands for a log that could not be written. The section naming the file is left
  // out, while the log lines held in memory are still shown.
  Model model(LongLog(), "", "install", {80, 24});
  std::string plain = tui::style::StripAnsi(model.View({80, 24}));
  EXPECT_THAT(plain, Not(HasSubstr("The log file")));
  EXPECT_THAT(plain, HasSubstr("Error installing tarrow: disk full"));
}

}  // namespace
}  // namespace ondra::wizard::screens::installTarrowFailed
