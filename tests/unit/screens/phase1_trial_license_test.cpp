/*
 * Drives the screen that asks whether an installation is a trial or runs under a licence, from key
 * presses to saved values and drawn text. Each test starts from NewModel; Press changes that model
 * in place and returns the last command, which Outcome turns into comparable text and SavedBy into
 * values. Receiving instead returns a new model that has taken in stored answers.
 */
#include "wizard/components/kx/screens/phase1/trialLicense/trialLicense.h"

#include <gtest/gtest.h>

#include "phase1_support.h"
#include "wizard/components/kx/screens/phase1/trialLicense/texts.h"

namespace ondra::wizard::screens::phase1::trialLicense {
namespace {

using namespace ondra::wizard::screens::testing;
using Outcomes = std::vector<std::string>;

// There are two rows and the cursor wraps, so "up" from the first row lands on kLicensed just as
// "down" does, and "down" twice is back on kTrial.
TEST(TrialLicense, UpAndDownBothSwitchRows) {
  struct Case {
    std::vector<std::string> keys;
    std::string selected;
  };
  std::vector<Case> cases = {
      {{}, kTrial},
      {{"up"}, kLicensed},
      {{"down"}, kLicensed},
      {{"up", "down"}, kTrial},
      {{"down", "down"}, kTrial},
  };
  for (const auto& c : cases) {
    Model model = NewModel();
    Press(model, c.keys);
    EXPECT_EQ(model.screen.cursor.Selected(), c.selected) << ::testing::PrintToString(c.keys);
  }
}

// The trial fixes the node count at 10; production use leaves it for the
// managed-nodes screen to fill in.
TEST(TrialLicense, GoalSavesTrialFlagAndNodeCountBeforeMoving) {
  struct Case {
    std::vector<std::string> keys;
    bool trial;
    std::string count;
    std::string move;
  };
  std::vector<Case> cases = {
      {{"enter"}, true, "10", "next"},
      {{"down", "enter"}, false, "", "next"},
      {{"ctrl+b"}, true, "10", "prev"},
      {{"down", "ctrl+e"}, false, "", "warning"},
  };
  for (const auto& c : cases) {
    Model model = NewModel();
    tui::Cmd cmd = Press(model, c.keys);
    // The outcomes are compared in order: one save carrying all three values has to come before
    // the move, whether that goes forward, back or to the exit warning.
    EXPECT_EQ(Outcome(cmd),
              (Outcomes{"save:is_trial,managed_node_count,toggled_controls_state", c.move}))
        << ::testing::PrintToString(c.keys);
    DataStore saved = SavedBy(cmd);
    EXPECT_EQ(*DataAs<bool>(saved, "is_trial"), c.trial);
    // The count is text, and under production use it is saved as an empty string; the key is still
    // present.
    EXPECT_EQ(*DataAs<std::string>(saved, "managed_node_count"), c.count);
  }
}

TEST(TrialLicense, InitAsksForTheGoalAndTheChrome) {
  Model model = NewModel();
  EXPECT_EQ(Outcome(model.Init()),
            (Outcomes{"get:toggled_controls_state,currentStep,totalSteps,is_trial"}));
}

TEST(TrialLicense, StoredGoalIsRestoredAndOtherTypesIgnored) {
  struct Case {
    const char* name;
    DataStore values;
    std::string selected;
  };
  // Only a bool moves the cursor. Text "false" and 0.0 would select kLicensed if they were
  // converted, so staying on kTrial, where a new model starts, shows they were passed over.
  std::vector<Case> cases = {
      {"trial", {{"is_trial", true}}, kTrial},
      {"production", {{"is_trial", false}}, kLicensed},
      {"text", {{"is_trial", std::string("false")}}, kTrial},
      {"number", {{"is_trial", 0.0}}, kTrial},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Receiving(NewModel(), c.values).screen.cursor.Selected(), c.selected) << c.name;
  }
}

TEST(TrialLicense, FullHelpFlagIsRestoredAndSaved) {
  Model model = Receiving(NewModel(), {{"toggled_controls_state", false}});
  EXPECT_FALSE(*DataAs<bool>(model.dataToSave(), "toggled_controls_state"));
  // Flips the restored false to true; the save on "enter" must carry the new state.
  Press(model, {"ctrl+k"});
  EXPECT_TRUE(*DataAs<bool>(SavedBy(Press(model, {"enter"})), "toggled_controls_state"));
}

TEST(TrialLicense, ViewAt80ColumnsWrapsTheLongRow) {
  Model model = Receiving(NewModel(), {{"currentStep", 1}, {"totalSteps", 6}});
  std::string view = model.View(k80x24);
  ExpectFits(view, k80x24);
  std::vector<std::string> lines = Lines(view);
  // Step 1 of 6 is 16.7 percent, shown rounded as 17%.
  EXPECT_EQ(lines[0], TitleLine("Install - Installation type", "Progress: 17%", 80));
  EXPECT_NE(tui::style::StripAnsi(view).find(
                "\n\nWhat is your goal for this installation?\n\n"
                "[*] I want to try out Kolvex and manage up to 10 nodes during the trial.\n"
                "[ ] I want to start using Kolvex under a valid license.\n"),
            std::string::npos)
      << view;
  ExpectFits(model.View(k100x30), k100x30);
}

// The goal screen keeps the help bar as it was built.
TEST(TrialLicense, WindowSizeIsIgnored) {
  Model model = NewModel();
  int width = model.screen.chrome.help.Width();
  // 40 columns is narrower than either size drawn above, yet the bar keeps its width and no
  // command follows.
  auto [after, cmd] = model.Update(tui::WindowSizeMsg{40, 24});
  EXPECT_EQ(after.screen.chrome.help.Width(), width);
  EXPECT_FALSE(cmd);
}

TEST(TrialLicense, HelpPageUntilAnyKey) {
  Model model = NewModel();
  Press(model, {"ctrl+h"});
  EXPECT_EQ(Lines(model.View(k100x30)).front().rfind("Install - Installation type - Help", 0), 0u);
  // The key that closes the help page is used up by it: nothing is saved and the cursor stays put.
  EXPECT_TRUE(Outcome(Press(model, {"down"})).empty());
  EXPECT_EQ(model.screen.cursor.Selected(), kTrial);
  EXPECT_EQ(Lines(model.View(k100x30)).front().rfind("Install - Installation type ", 0), 0u);
}

}  // namespace
}  // namespace ondra::wizard::screens::phase1::trialLicense
