/*
 * Checks the list of earlier sessions and what happens when one is picked. On enter the model
 * passes the entry's path to its loader, then returns messages in a fixed order: a save of the
 * loaded values if there are any, the exit from the subscreens, the workflow to start and, for
 * some installations, a jump to the version screen. Most tests replace the loader with FakeFiles,
 * which serves fixed contents and records each path it was asked for. The tests at the end read
 * real files from a working folder.
 */
#include "wizard/components/kx/screens/loadSession/loadSession.h"

#include <map>

#include <gtest/gtest.h>

#include "commands.h"
#include "support/working_folder.h"
#include "tui/style/style.h"
#include "wizard/common/messages.h"

namespace ondra::wizard::screens::loadSession {
namespace {

using testing::Outcome;
using testing::Press;
using testing::RunCmd;
using Outcomes = std::vector<std::string>;

const SessionEntry kLast{"Last session", ".lastsession"};

// Builds an entry the way a record file appears in the list: the name without extension to show,
// and the path inside the data folder to load.
SessionEntry Record(const std::string& name) { return {name, "./data/" + name + ".json"}; }

// A loader over fixed contents that remembers which paths it was asked for.
struct FakeFiles {
  std::map<std::string, DataStore> files;
  std::vector<std::string> asked;

  SessionLoader Loader() {
    // The function keeps a pointer to this object, so the FakeFiles has to outlive the model that
    // uses the loader; the tests declare it first for that reason.
    return [this](const std::string& path) -> std::optional<DataStore> {
      // Noted before the lookup, so a path that cannot be read is recorded as well.
      asked.push_back(path);
      auto it = files.find(path);
      // No value means the file could not be read, which differs from a file that holds an empty
      // store.
      if (it == files.end()) return std::nullopt;
      return it->second;
    };
  }
};

TEST(LoadSession, EnterLoadsStoresAndRestartsTheRightWorkflow) {
  struct Case {
    const char* label;
    SessionEntry entry;
    std::optional<DataStore> content;
    Outcomes outcome;
  };
  const DataStore planned = {{"workflow", std::string("kxInstall")}, {"is_trial", true}};
  // The last session names its workflow in its contents, whereas a record has it in the second
  // part of its name: success_install_... starts kxInstall, and both convert and upgrade start
  // kxUpgrade. That is why an unreadable upgrade record still starts its workflow, just without a
  // save, while an unreadable last session merely returns. Another plan such as backup, or a name
  // without parts, starts nothing. Saved keys are listed in sorted order.
  std::vector<Case> cases = {
      {"planned try-out",
       kLast,
       planned,
       {"save:is_trial,workflow", "exit-subscreens", "workflow:kxInstall", "goto:version"}},
      {"upgrade session",
       kLast,
       DataStore{{"workflow", std::string("kxUpgrade")}},
       {"save:workflow", "exit-subscreens", "workflow:kxUpgrade"}},
      {"session before any workflow",
       kLast,
       DataStore{{"workflow", std::string()}, {"sshUser", std::string("admin")}},
       {"save:sshUser,workflow", "exit-subscreens"}},
      {"unreadable session", kLast, std::nullopt, {"exit-subscreens"}},
      {"install record",
       Record("success_install_20260122_105230"),
       DataStore{{"primary_host", std::string("kx.example.com")}},
       {"save:primary_host", "exit-subscreens", "workflow:kxInstall", "goto:version"}},
      {"convert record",
       Record("fail_convert_20260122_105230"),
       DataStore{{"primary_host", std::string("kx.example.com")}},
       {"save:primary_host", "exit-subscreens", "workflow:kxUpgrade"}},
      {"unreadable upgrade record",
       Record("fail_upgrade_20260122_105230"),
       std::nullopt,
       {"exit-subscreens", "workflow:kxUpgrade"}},
      {"record of another plan",
       Record("fail_backup_20260122_105230"),
       DataStore{{"primary_host", std::string("kx.example.com")}},
       {"save:primary_host", "exit-subscreens"}},
      {"name without parts", Record("notes"), std::nullopt, {"exit-subscreens"}},
  };
  for (const auto& c : cases) {
    FakeFiles files;
    // Without content the path stays unknown to the fake, which makes the loader report an
    // unreadable file.
    if (c.content) files.files[c.entry.filepath] = *c.content;
    Model model({c.entry}, files.Loader());
    EXPECT_EQ(Outcome(Press(model, {"enter"})), c.outcome) << c.label;
    // Comparing the whole list also shows that the file is loaded just once per enter.
    EXPECT_EQ(files.asked, std::vector<std::string>{c.entry.filepath}) << c.label;
  }
}

TEST(LoadSession, SavesTheLoadedValuesThemselves) {
  FakeFiles files;
  // This session holds a compiler count and no is_trial, and still has to end with the jump to the
  // version screen.
  files.files[".lastsession"] = {{"workflow", std::string("kxInstall")},
                                 {"p1_compiler_count", 3.0}};
  Model model({kLast}, files.Loader());
  auto msgs = RunCmd(Press(model, {"enter"}));
  ASSERT_FALSE(msgs.empty());
  const auto& saved = std::any_cast<const SaveDataMsg&>(msgs[0]).Values;
  // The number has to come back as the same type it was loaded with, a double, since DataAs reads
  // it as one.
  EXPECT_EQ(*DataAs<double>(saved, "p1_compiler_count"), 3.0);
  EXPECT_EQ(testing::Describe(msgs.back()), "goto:version");
}

TEST(LoadSession, CursorPicksTheEntryToLoad) {
  struct Case {
    std::vector<std::string> keys;
    std::string loaded;
  };
  // With three entries, one step up from the first wraps to the last, and three steps down come
  // back to the first.
  std::vector<Case> cases = {
      {{"enter"}, ".lastsession"},
      {{"down", "enter"}, "./data/fail_install_2.json"},
      {{"up", "enter"}, "./data/fail_install_1.json"},
      {{"down", "down", "down", "enter"}, ".lastsession"},
  };
  for (const auto& c : cases) {
    FakeFiles files;
    Model model({kLast, Record("fail_install_2"), Record("fail_install_1")}, files.Loader());
    // The returned command is not run here, so the loader must already have been called while the
    // key was handled.
    Press(model, c.keys);
    EXPECT_EQ(files.asked, std::vector<std::string>{c.loaded}) << ::testing::PrintToString(c.keys);
  }
}

TEST(LoadSession, ControlKeys) {
  struct Case {
    std::vector<std::string> keys;
    Outcomes outcome;
  };
  // While the help page is open, ctrl+e just closes it, so that case expects no save and no
  // warning.
  std::vector<Case> cases = {
      {{"ctrl+k"}, {"save:toggled_controls_state"}},
      {{"ctrl+b"}, {"prev"}},
      {{"ctrl+e"}, {"save:toggled_controls_state", "warning"}},
      {{"ctrl+h"}, {}},
      {{"ctrl+h", "ctrl+e"}, {}},
      {{"ctrl+c"}, {}},
  };
  for (const auto& c : cases) {
    FakeFiles files;
    Model model({kLast}, files.Loader());
    EXPECT_EQ(Outcome(Press(model, c.keys)), c.outcome) << ::testing::PrintToString(c.keys);
    // None of these keys may touch the session files.
    EXPECT_TRUE(files.asked.empty());
  }
}

TEST(LoadSession, HelpFlagSavedAtOnceWithItsNewValue) {
  Model model({kLast});
  auto msgs = RunCmd(Press(model, {"ctrl+k"}));
  ASSERT_EQ(msgs.size(), 1u);
  // The full help is shown at first, so the toggle has to save false.
  EXPECT_FALSE(
      *DataAs<bool>(std::any_cast<const SaveDataMsg&>(msgs[0]).Values, "toggled_controls_state"));
}

TEST(LoadSession, InitAsksForTheHelpFlagAndPlanningKeys) {
  Model model({kLast});
  // Besides the help flag, Init asks for the trial flag and the two compiler counts.
  EXPECT_EQ(Outcome(model.Init()),
            (Outcomes{"get:toggled_controls_state,is_trial,p1_compiler_count,"
                      "p1_suggested_compiler_count"}));
  model = model.Update(ReceiveDataMsg{{{"toggled_controls_state", false}}}).first;
  EXPECT_FALSE(model.chrome.help.ShowAll());
}

TEST(LoadSession, EmptyListIgnoresEnter) {
  FakeFiles files;
  Model model({}, files.Loader());
  // With no entries there is no row to move to and no path to load, so both keys must pass without
  // effect.
  EXPECT_TRUE(Outcome(Press(model, {"down", "enter"})).empty());
  EXPECT_TRUE(files.asked.empty());
}

TEST(LoadSession, ViewListsEntryNamesWithoutProgress) {
  Model model({kLast, Record("fail_install_20260122_105230")});
  // A reply meant for a step screen must not give this one a progress text.
  model = model.Update(ReceiveDataMsg{{{"currentStep", 3}, {"totalSteps", 18}}}).first;
  // Moves the mark to the second entry, which the expected rows below show as [*].
  Press(model, {"down"});
  std::string view = tui::style::StripAnsi(model.View());
  auto firstLine = view.substr(0, view.find('\n'));
  // Only the title row is searched, as that is where a progress text would stand.
  EXPECT_EQ(firstLine.find("Progress"), std::string::npos) << firstLine;
  EXPECT_EQ(firstLine.rfind("Select a previous session", 0), 0u) << firstLine;
  EXPECT_NE(view.find("Which session would you like to return to?\n\n[ ] Last session\n"
                      "[*] fail_install_20260122_105230\n"),
            std::string::npos)
      << view;
  EXPECT_NE(view.find("CTRL+B: back"), std::string::npos) << view;
}

using LoadSessionFiles = ondra::testing::WorkingFolder;

TEST_F(LoadSessionFiles, ResumesARealLastSession) {
  // The upgrade workflow is stored in the file itself; the record next to it just has to appear in
  // the list.
  Write(".lastsession", R"({"workflow": "kxUpgrade", "sshUser": "admin"})");
  Write("data/success_install_20260122_105230.json", R"({"primary_host": "a.example"})", 5);
  Model model = NewModel();
  // NewModel puts the last session first and the records after it, each under its file name
  // without .json.
  ASSERT_EQ(model.choices.size(), 2u);
  EXPECT_EQ(model.choices[1].name, "success_install_20260122_105230");

  auto msgs = RunCmd(Press(model, {"enter"}));
  // An upgrade ends with the start of its workflow; the jump to the version screen does not
  // follow.
  ASSERT_EQ(testing::Describe(msgs),
            (Outcomes{"save:sshUser,workflow", "exit-subscreens", "workflow:kxUpgrade"}));
  const auto& saved = std::any_cast<const SaveDataMsg&>(msgs[0]).Values;
  EXPECT_EQ(*DataAs<std::string>(saved, "sshUser"), "admin");
}

using LoadSessionDeathFiles = ondra::testing::WorkingFolder;

TEST_F(LoadSessionDeathFiles, UnreadableRecordsFolderEndsTheProgram) {
  // In this style the child process runs the test program again from the start instead of
  // continuing from a fork, which stays reliable when other threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A regular file takes the folder's name, so the path exists but cannot be listed as a folder.
  Write("data", "a file where the records folder belongs");
  // NewModel ends the whole process with exit code 1 here, so it has to run in a child process; a
  // direct call would end the test program.
  EXPECT_EXIT(NewModel(), ::testing::ExitedWithCode(1), "");
}

}  // namespace
}  // namespace ondra::wizard::screens::loadSession
