/*
 * Checks the two-row choice of download mode in both its install and upgrade wording. A stored
 * mode goes in through Update and sets the cursor; key presses move the cursor, and leaving the
 * screen saves the mode of the highlighted row before the move. Press changes the model in place,
 * so the view can be drawn from the same model afterwards.
 */
#include "wizard/components/kx/screens/direct_download/direct_download.h"

#include <gtest/gtest.h>

#include "commands.h"
#include "screen_fit.h"
#include "wizard/common/messages.h"
#include "wizard/components/kx/screens/direct_download/texts.h"

namespace ondra::wizard::screens::direct_download {
namespace {

using testing::Flat;
using testing::Outcome;
using testing::Press;
using testing::RunCmd;
using Outcomes = std::vector<std::string>;

// Hands stored values to the model as the answer to its request and returns the updated copy,
// dropping the command.
Model Receiving(Model model, DataStore values) {
  return model.Update(ReceiveDataMsg{std::move(values)}).first;
}

TEST(DirectDownload, InitAsksForTheModeAndTheChromeKeys) {
  Model model = NewModel("install");
  EXPECT_EQ(Outcome(model.Init()),
            (Outcomes{"get:download_mode,toggled_controls_state,totalSteps,currentStep"}));
}

// Row 0 is "tarrowhost" and row 1 is "direct". A stored string other than "tarrowhost" selects row
// 1, whereas a missing value or one that is not a string leaves the cursor on row 0.
TEST(DirectDownload, StoredModePlacesTheCursor) {
  struct Case {
    DataStore stored;
    int position;
  };
  std::vector<Case> cases = {
      {{}, 0},
      {{{"download_mode", std::string("tarrowhost")}}, 0},
      {{{"download_mode", std::string("direct")}}, 1},
      {{{"download_mode", std::string("anything else")}}, 1},
      {{{"download_mode", true}}, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Receiving(NewModel("upgrade"), c.stored).cursor.position, c.position);
  }
}

// The cursor wraps at both ends: two downs return to "tarrowhost", and one up from the top lands
// on "direct". Going back or asking to exit saves the mode just as "enter" does.
TEST(DirectDownload, KeysSaveTheModeThenMove) {
  struct Case {
    std::vector<std::string> keys;
    std::string mode;
    std::string move;
  };
  std::vector<Case> cases = {
      {{"enter"}, "tarrowhost", "next"},
      {{"down", "enter"}, "direct", "next"},
      {{"down", "down", "enter"}, "tarrowhost", "next"},
      {{"up", "ctrl+b"}, "direct", "prev"},
      {{"ctrl+e"}, "tarrowhost", "warning"},
  };
  for (const auto& c : cases) {
    Model model = NewModel("install");
    auto msgs = RunCmd(Press(model, c.keys));
    // Stops the test on a mismatch, since the lines below read the first message as a save.
    ASSERT_EQ(testing::Describe(msgs),
              (Outcomes{"save:download_mode,toggled_controls_state", c.move}))
        << ::testing::PrintToString(c.keys);
    const auto& saved = std::any_cast<const SaveDataMsg&>(msgs[0]).Values;
    EXPECT_EQ(*DataAs<std::string>(saved, "download_mode"), c.mode);
  }
}

TEST(DirectDownload, TextsPerMode) {
  struct Case {
    std::string mode;
    std::string title;
    std::string intro;
  };
  std::vector<Case> cases = {
      {"install", "Install - Installation method", kInstallIntro},
      {"upgrade", "Upgrade - Upgrade method", kUpgradeIntro},
  };
  for (const auto& c : cases) {
    Model model = NewModel(c.mode);
    // Moves off the default row, so the mark expected on "No" proves that the view follows the
    // cursor.
    Press(model, {"down"});
    std::string view = model.View({100, 30});
    EXPECT_EQ(tui::style::StripAnsi(view).rfind(c.title + " ", 0), 0u) << view;
    // The intro is searched in the flattened view because it may wrap, while the rows below are
    // matched with their line breaks.
    EXPECT_NE(Flat(view).find(c.intro + std::string("?")), std::string::npos) << view;
    EXPECT_NE(tui::style::StripAnsi(view).find("\nDo you require an air-gapped " + c.mode +
                                               "?\n\n[ ] Yes, I require an air-gapped " + c.mode +
                                               ".\n[*] No, I can proceed with a direct " + c.mode +
                                               ".\n"),
              std::string::npos)
        << view;
  }
}

TEST(DirectDownload, HelpPagePerMode) {
  // The whole help title is compared, so a page opened under the other mode's title fails.
  for (const auto& [mode, title] : std::vector<std::pair<std::string, std::string>>{
           {"install", "Install - Installation method - Help"},
           {"upgrade", "Upgrade - Upgrade method - Help"}}) {
    Model model = NewModel(mode);
    Press(model, {"ctrl+h"});
    std::string help = tui::style::StripAnsi(model.View({100, 30}));
    EXPECT_EQ(help.rfind(title, 0), 0u) << help;
    EXPECT_EQ(help.find("not found"), std::string::npos) << help;
  }
}

TEST(DirectDownload, FitsTheTerminal) {
  for (const std::string mode : {"install", "upgrade"}) {
    for (ScreenSize size : testing::CheckedSizes()) {
      EXPECT_TRUE(testing::Fits(NewModel(mode).View(size), size)) << mode;
    }
  }
}

}  // namespace
}  // namespace ondra::wizard::screens::direct_download
