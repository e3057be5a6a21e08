/*
 * Checks the first screen of the wizard, where the user picks an installation, an upgrade or an
 * earlier session. The Load row exists only when there is something to load: NewModel finds that
 * out from the working folder, while the Model constructor is told by a flag, so tests that need
 * no files use the constructor. Enter returns a command whose messages come in a fixed order,
 * first a save of the chosen row and the help flag, then the move to a workflow or to the session
 * list. Tests look at those messages or at the view with its colours removed.
 */
#include "wizard/components/kx/screens/installationType/installationType.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "commands.h"
#include "support/working_folder.h"
#include "tui/style/style.h"
#include "wizard/common/messages.h"
#include "wizard/components/kx/screens/installationType/texts.h"
#include "wizard/components/kx/screens/loadSession/loadSession.h"

namespace ondra::wizard::screens::installationType {
namespace {

using testing::Outcome;
using testing::Press;
using testing::RunCmd;
using Outcomes = std::vector<std::string>;
using Rows = std::vector<std::string>;

using InstallationTypeFiles = ondra::testing::WorkingFolder;

// Lines joined back where the word wrap broke them, colours removed.
std::string Flat(const std::string& view) {
  // Each line break becomes exactly one blank, so a sentence can be searched for as a whole even
  // where it wrapped. Blanks are not merged, so padding at a line end would still show.
  std::string flat = tui::style::StripAnsi(view);
  for (auto& c : flat) c = c == '\n' ? ' ' : c;
  return flat;
}

// Takes the model by value and returns the updated copy; the command that Update returns with it
// is dropped.
Model Receiving(Model model, DataStore values) {
  return model.Update(ReceiveDataMsg{std::move(values)}).first;
}

TEST_F(InstallationTypeFiles, LoadRowOnlyWithSomethingToLoad) {
  EXPECT_EQ(NewModel().cursor.choices, (Rows{"Install", "Upgrade"}));

  // Three things that must not count as a record: another extension, a name with nothing before
  // .json, and a folder whose name looks like a record.
  Write("data/notes.txt");
  Write("data/.json");
  std::filesystem::create_directories("data/folder_install_1.json");
  EXPECT_EQ(NewModel().cursor.choices, (Rows{"Install", "Upgrade"}));

  // One regular file with a record's name is enough to add the row.
  Write("data/success_install_20260122_105230.json");
  EXPECT_EQ(NewModel().cursor.choices, (Rows{"Install", "Upgrade", "Load"}));
}

TEST_F(InstallationTypeFiles, LastSessionAloneOffersLoad) {
  // No data folder is written here, so the last session has to be enough by itself.
  Write(".lastsession");
  EXPECT_EQ(NewModel().cursor.choices, (Rows{"Install", "Upgrade", "Load"}));
}

TEST(InstallationType, CursorWrapsAtBothEnds) {
  struct Case {
    bool canLoad;
    std::vector<std::string> keys;
    std::string selected;
  };
  // The number of rows decides where a step up from Install lands: on Upgrade with two rows, on
  // Load with three. Going down three times over three rows passes Upgrade and Load and returns to
  // Install.
  std::vector<Case> cases = {
      {false, {"down"}, "Upgrade"},     {false, {"down", "down"}, "Install"},
      {false, {"up"}, "Upgrade"},       {true, {"up"}, "Load"},
      {true, {"down", "down"}, "Load"}, {true, {"down", "down", "down"}, "Install"},
  };
  for (const auto& c : cases) {
    Model model(c.canLoad);
    Press(model, c.keys);
    EXPECT_EQ(model.cursor.Selected(), c.selected) << ::testing::PrintToString(c.keys);
  }
}

TEST(InstallationType, InitAsksForHelpFlagAndLastRow) {
  Model model(true);
  EXPECT_EQ(Outcome(model.Init()), (Outcomes{"get:toggled_controls_state,installType"}));
}

TEST(InstallationType, StoredRowAndHelpFlagAreRestored) {
  // The reply to the request made by Init puts the cursor on the stored row and sets the help
  // flag.
  Model model = Receiving(
      Model(true), {{"installType", std::string("Load")}, {"toggled_controls_state", false}});
  EXPECT_EQ(model.cursor.Selected(), "Load");
  EXPECT_FALSE(model.chrome.help.ShowAll());

  // A stored row that is not offered now leaves the cursor on the first row. The same goes for a
  // value of the wrong type, such as the number below.
  EXPECT_EQ(Receiving(Model(false), {{"installType", std::string("Load")}}).cursor.Selected(),
            "Install");
  EXPECT_EQ(Receiving(Model(true), {{"installType", 1}}).cursor.Selected(), "Install");
}

TEST(InstallationType, EnterSavesTheRowThenMoves) {
  struct Case {
    std::vector<std::string> keys;
    Outcomes outcome;
    std::string saved;
  };
  // Load opens a subscreen instead of starting a workflow, and ctrl+e asks for the exit warning,
  // yet all of them save the highlighted row first.
  std::vector<Case> cases = {
      {{"enter"}, {"save:installType,toggled_controls_state", "workflow:kxInstall"}, "Install"},
      {{"down", "enter"},
       {"save:installType,toggled_controls_state", "workflow:kxUpgrade"},
       "Upgrade"},
      {{"up", "enter"}, {"save:installType,toggled_controls_state", "subscreen"}, "Load"},
      {{"down", "ctrl+e"}, {"save:installType,toggled_controls_state", "warning"}, "Upgrade"},
  };
  for (const auto& c : cases) {
    Model model(true);
    auto msgs = RunCmd(Press(model, c.keys));
    // Stops the test when the messages differ, because the cast below relies on the first one
    // being the save.
    ASSERT_EQ(testing::Describe(msgs), c.outcome) << ::testing::PrintToString(c.keys);
    const auto& saved = std::any_cast<const SaveDataMsg&>(msgs[0]).Values;
    EXPECT_EQ(*DataAs<std::string>(saved, "installType"), c.saved);
    // The full help shows until the user hides it.
    EXPECT_TRUE(*DataAs<bool>(saved, "toggled_controls_state"));
  }
}

TEST_F(InstallationTypeFiles, LoadOpensTheSessionList) {
  Write(".lastsession");
  Model model = NewModel();
  // One step up from the first row wraps to Load, the last of the three rows.
  auto msgs = RunCmd(Press(model, {"up", "enter"}));
  ASSERT_EQ(msgs.size(), 2u);
  auto list = std::any_cast<const GotoSubscreenMsg&>(msgs[1]).Subscreen;
  // As gives a null pointer when the subscreen holds another type of model, so it is checked
  // before use.
  const auto* sessions = list.As<loadSession::Model>();
  ASSERT_NE(sessions, nullptr);
  ASSERT_EQ(sessions->choices.size(), 1u);
  EXPECT_EQ(sessions->choices[0].filepath, ".lastsession");
}

TEST(InstallationType, FullHelpFlagTravelsWithTheSave) {
  Model model(false);
  // The full help is on at the start, so a single ctrl+k turns it off, and the save has to carry
  // false.
  auto msgs = RunCmd(Press(model, {"ctrl+k", "enter"}));
  ASSERT_FALSE(msgs.empty());
  const auto& saved = std::any_cast<const SaveDataMsg&>(msgs[0]).Values;
  EXPECT_FALSE(*DataAs<bool>(saved, "toggled_controls_state"));
}

TEST(InstallationType, NoWayBackFromTheFirstScreen) {
  Model model(true);
  // This is the first screen, so ctrl+b has nowhere to go and returns no message. ctrl+c returns
  // none from here either.
  EXPECT_TRUE(Outcome(Press(model, {"ctrl+b"})).empty());
  EXPECT_TRUE(Outcome(Press(model, {"ctrl+c"})).empty());
}

TEST(InstallationType, CautionOnlyWhileUpgradeIsHighlighted) {
  Model model(true);
  EXPECT_EQ(Flat(model.View()).find("Before upgrading"), std::string::npos);
  // The rows are Install, Upgrade and Load, so the two steps down visit the caution's row and then
  // the one after it; the caution must appear and vanish again.
  Press(model, {"down"});
  EXPECT_NE(Flat(model.View()).find(kUpgradeCaution), std::string::npos) << model.View();
  Press(model, {"down"});
  EXPECT_EQ(Flat(model.View()).find("Before upgrading"), std::string::npos);
}

TEST(InstallationType, CautionColourFollowsTheBackground) {
  // Profile and background are global to the style code. Both are remembered here and put back
  // before the expectations, so a failure cannot leak the settings into other tests.
  auto profile = tui::style::ColorProfile();
  bool wasDark = tui::style::HasDarkBackground();
  tui::style::SetColorProfile(tui::style::Profile::Ansi256);
  Model model(false);
  Press(model, {"down"});
  tui::style::SetDarkBackground(true);
  // The same model is drawn twice with no key press in between, so the colour has to be chosen
  // when the view is built. The 256-colour profile is set because the expected codes, 214 on dark
  // and 130 on light, belong to that palette.
  std::string dark = model.View();
  tui::style::SetDarkBackground(false);
  std::string light = model.View();
  tui::style::SetDarkBackground(wasDark);
  tui::style::SetColorProfile(profile);
  EXPECT_NE(dark.find("38;5;214m"), std::string::npos);
  EXPECT_EQ(dark.find("38;5;130m"), std::string::npos);
  EXPECT_NE(light.find("38;5;130m"), std::string::npos);
}

TEST(InstallationType, ViewRowsAndLoadRowWording) {
  Model model(true);
  // Load is shown as a full sentence under a heading of its own, although the cursor still knows
  // the row by its short name.
  Press(model, {"up"});
  std::string view = tui::style::StripAnsi(model.View());
  // Searching backwards from position 0 can match only at the start of the text.
  EXPECT_EQ(view.rfind("Welcome to Ostrand Installation Manager\n", 0), 0u) << view;
  EXPECT_NE(view.find("\n\nWhat would you like to do?\n\n[ ] Install\n[ ] Upgrade\n\nOr you can "
                      "return to one of your previous Ostrand Installation Manager (Ondra) "
                      "sessions:\n\n[*] I want to select and load a previous session\n"),
            std::string::npos)
      << view;
  EXPECT_NE(view.find("ENTER:"), std::string::npos) << view;
  // The key list must not offer a way back that this screen does not have.
  EXPECT_EQ(view.find("CTRL+B"), std::string::npos) << view;
}

TEST(InstallationType, HelpPageUntilAnyKey) {
  Model model(false);
  Press(model, {"ctrl+h"});
  std::string help = tui::style::StripAnsi(model.View());
  EXPECT_EQ(help.rfind("Welcome to Ostrand Installation Manager - Help", 0), 0u) << help;
  EXPECT_TRUE(help.ends_with("Press any key to return")) << help;
  // The key that closes the help is used up by it: enter here neither saves nor starts a workflow.
  EXPECT_TRUE(Outcome(Press(model, {"enter"})).empty());
  EXPECT_EQ(tui::style::StripAnsi(model.View()).find(" - Help"), std::string::npos);
}

}  // namespace
}  // namespace ondra::wizard::screens::installationType
