/*
 * Checks the yes-or-no question about disaster recovery: which row a run of keys ends on, what is
 * stored for it and how the page looks. The cursor starts on Yes, and a stored answer can move it
 * when the data arrives. Enter, back and exit each save the row chosen at that moment before they
 * move. Tests read the saved bool from the command and the selected row from the screen's cursor.
 */
#include "wizard/components/kx/screens/phase1/disasterRecovery/disasterRecovery.h"

#include <gtest/gtest.h>

#include "phase1_support.h"
#include "wizard/components/kx/screens/phase1/disasterRecovery/texts.h"

namespace ondra::wizard::screens::phase1::disasterRecovery {
namespace {

using namespace ondra::wizard::screens::testing;
using Outcomes = std::vector<std::string>;

TEST(DisasterRecovery, AnswerIsSavedBeforeEveryMove) {
  struct Case {
    std::vector<std::string> keys;
    bool enabled;
    std::string move;
  };
  // The two rows wrap: Up from Yes lands on No, and two Downs come back to Yes. Back and exit keep
  // the answer too, so "down", "ctrl+b" stores false.
  std::vector<Case> cases = {
      {{"enter"}, true, "next"},
      {{"up", "enter"}, false, "next"},
      {{"down", "down", "enter"}, true, "next"},
      {{"down", "ctrl+b"}, false, "prev"},
      {{"ctrl+e"}, true, "warning"},
  };
  for (const auto& c : cases) {
    Model model = NewModel();
    tui::Cmd cmd = Press(model, c.keys);
    EXPECT_EQ(Outcome(cmd),
              (Outcomes{"save:disaster_recovery_enabled,toggled_controls_state", c.move}))
        << ::testing::PrintToString(c.keys);
    EXPECT_EQ(*DataAs<bool>(SavedBy(cmd), "disaster_recovery_enabled"), c.enabled);
  }
}

// There is no text field here, so unlike the compiler question no "blink" follows the request.
TEST(DisasterRecovery, InitAsksForTheAnswerAndTheChrome) {
  Model model = NewModel();
  EXPECT_EQ(
      Outcome(model.Init()),
      (Outcomes{"get:toggled_controls_state,currentStep,totalSteps,disaster_recovery_enabled"}));
}

TEST(DisasterRecovery, StoredAnswerIsRestoredAndOtherTypesIgnored) {
  struct Case {
    const char* name;
    DataStore values;
    std::string selected;
  };
  // Only a bool is taken as an answer. The text "no" does not select No; the cursor stays where a
  // new model has it, on Yes.
  std::vector<Case> cases = {
      {"yes", {{"disaster_recovery_enabled", true}}, kYes},
      {"no", {{"disaster_recovery_enabled", false}}, kNo},
      {"number", {{"disaster_recovery_enabled", 1.0}}, kYes},
      {"text", {{"disaster_recovery_enabled", std::string("no")}}, kYes},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Receiving(NewModel(), c.values).screen.cursor.Selected(), c.selected) << c.name;
  }
}

TEST(DisasterRecovery, WindowSizeSetsTheHelpWidth) {
  // The help bar takes its width from the window size message, so Sized must run before a view
  // whose bar depends on it.
  EXPECT_EQ(Sized(NewModel(), k80x24).screen.chrome.help.Width(), 80);
}

TEST(DisasterRecovery, ViewAt80ColumnsWrapsTheIntroduction) {
  // Step 3 of 6 gives the 50% in the title.
  Model model = Receiving(Sized(NewModel(), k80x24), {{"currentStep", 3}, {"totalSteps", 6}});
  Press(model, {"down"});
  std::string view = model.View(k80x24);
  ExpectFits(view, k80x24);
  EXPECT_EQ(Lines(view)[0], TitleLine("Install - Disaster recovery", "Progress: 50%", 80));
  // The first line of the introduction is 79 characters long, so "replica" no longer fits in 80
  // columns and must start the next line.
  EXPECT_NE(
      tui::style::StripAnsi(view).find(
          "\n\nYou can set up disaster recovery to help ensure your systems can fail over to a\n"
          "replica of your primary server.\n\n"
          "Do you want to set up disaster recovery for this KX installation?\n\n"
          "[ ] Yes, I would like to set up disaster recovery.\n"
          "[*] No, I do not want to set up disaster recovery at this time.\n"),
      std::string::npos)
      << view;
  ExpectFits(Sized(model, k100x30).View(k100x30), k100x30);
}

TEST(DisasterRecovery, HelpPageShowsItsAsset) {
  Model model = NewModel();
  Press(model, {"ctrl+h"});
  std::string help = tui::style::StripAnsi(model.View(k100x30));
  EXPECT_EQ(help.rfind("Install - Disaster recovery - Help", 0), 0u) << help;
  // The title alone would appear even if the body could not be loaded, so the page is also
  // searched for a "not found" message.
  EXPECT_EQ(help.find("not found"), std::string::npos) << help;
}

}  // namespace
}  // namespace ondra::wizard::screens::phase1::disasterRecovery
