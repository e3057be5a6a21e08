/*
 * Checks the choice of how many nodes will be managed, made from three rows whose cursor wraps
 * around. The chosen row is stored twice: as its label, which restores the cursor later, and as a
 * count in text form, which is compared with the node thresholds. Enter, back and exit save both
 * before moving. Other tests cover stored values that match no row, the layout at two window sizes
 * and the help page, which swallows the key that closes it.
 */
#include "wizard/components/kx/screens/phase1/managingNodes/managingNodes.h"

#include <gtest/gtest.h>

#include "phase1_support.h"
#include "wizard/common/data_numbers.h"

namespace ondra::wizard::screens::phase1::managingNodes {
namespace {

using namespace ondra::wizard::screens::testing;
using Outcomes = std::vector<std::string>;

TEST(ManagingNodes, CursorWrapsAtBothEnds) {
  struct Case {
    std::vector<std::string> keys;
    std::string selected;
  };
  // With three rows, Up from the first lands on the last, and three Downs return to the start.
  std::vector<Case> cases = {
      {{}, "Fewer than 2,000 nodes"},       {{"up"}, "More than 20,000 nodes"},
      {{"down"}, "Up to 20,000 nodes"},     {{"down", "down", "down"}, "Fewer than 2,000 nodes"},
      {{"up", "up"}, "Up to 20,000 nodes"},
  };
  for (const auto& c : cases) {
    Model model = NewModel();
    Press(model, c.keys);
    EXPECT_EQ(model.screen.cursor.Selected(), c.selected) << ::testing::PrintToString(c.keys);
  }
}

// Each row's count lies on the side of the thresholds its label promises.
TEST(ManagingNodes, EachRowSavesItsLabelAndCountBeforeMoving) {
  struct Case {
    std::vector<std::string> keys;
    std::string label;
    // Held as text, not as a number, and read back with DataAs<std::string>; changing the stored
    // type means changing its readers too.
    std::string count;
    std::string move;
  };
  std::vector<Case> cases = {
      {{"enter"}, "Fewer than 2,000 nodes", "1999", "next"},
      {{"down", "enter"}, "Up to 20,000 nodes", "19999", "next"},
      {{"up", "enter"}, "More than 20,000 nodes", "20000", "next"},
      {{"down", "ctrl+b"}, "Up to 20,000 nodes", "19999", "prev"},
      {{"up", "ctrl+e"}, "More than 20,000 nodes", "20000", "warning"},
  };
  for (const auto& c : cases) {
    Model model = NewModel();
    tui::Cmd cmd = Press(model, c.keys);
    EXPECT_EQ(
        Outcome(cmd),
        (Outcomes{"save:managedNodesOption,managed_node_count,toggled_controls_state", c.move}))
        << ::testing::PrintToString(c.keys);
    DataStore saved = SavedBy(cmd);
    EXPECT_EQ(*DataAs<std::string>(saved, "managedNodesOption"), c.label);
    EXPECT_EQ(*DataAs<std::string>(saved, "managed_node_count"), c.count);
    // The controls flag is true in a new model and is saved along with the answer on each of these
    // moves.
    EXPECT_TRUE(*DataAs<bool>(saved, "toggled_controls_state"));
  }
}

// Ties the three rows to the constants used elsewhere. The counts are 1999, 19999 and 20000, so
// kDatabaseNodes can only be 20000, while kCompilerNodes must lie above 1999 and no higher than
// 19999. Changing a threshold or a row's count without the other can break this.
TEST(ManagingNodes, SavedCountsFallEitherSideOfTheThresholds) {
  Model model = NewModel();
  std::vector<long long> counts;
  for (int row = 0; row < 3; ++row) {
    // Read before Down is pressed, so the first entry belongs to the first row and the entries
    // stay in row order.
    counts.push_back(ManagedNodeCount(model.dataToSave()));
    Press(model, {"down"});
  }
  EXPECT_LT(counts[0], kCompilerNodes);
  EXPECT_GE(counts[1], kCompilerNodes);
  EXPECT_LT(counts[1], kDatabaseNodes);
  EXPECT_GE(counts[2], kDatabaseNodes);
}

TEST(ManagingNodes, InitAsksForTheRowTheCountAndTheChrome) {
  Model model = NewModel();
  EXPECT_EQ(Outcome(model.Init()),
            (Outcomes{"get:toggled_controls_state,currentStep,totalSteps,managedNodesOption,"
                      "managed_node_count"}));
}

// The label has to match a row exactly. A label from no row, or a value that is not text, is
// passed over without an error and leaves the cursor on the first row.
TEST(ManagingNodes, StoredRowIsRestoredAndOtherValuesLeaveTheFirstRow) {
  struct Case {
    const char* name;
    DataStore values;
    std::string selected;
  };
  std::vector<Case> cases = {
      {"stored label",
       {{"managedNodesOption", std::string("Up to 20,000 nodes")}},
       "Up to 20,000 nodes"},
      {"unknown label",
       {{"managedNodesOption", std::string("About 5,000")}},
       "Fewer than 2,000 nodes"},
      {"not text", {{"managedNodesOption", 2.0}}, "Fewer than 2,000 nodes"},
      // The count is fetched but the row follows the label alone.
      {"count only", {{"managed_node_count", std::string("20000")}}, "Fewer than 2,000 nodes"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Receiving(NewModel(), c.values).screen.cursor.Selected(), c.selected) << c.name;
  }
}

TEST(ManagingNodes, ViewAt80Columns) {
  // Step 2 of 6 is 33.3 percent, shown as 33%. The controls flag is turned off here to see what
  // the bar at the bottom still shows.
  Model model =
      Receiving(Sized(NewModel(), k80x24),
                {{"currentStep", 2}, {"totalSteps", 6}, {"toggled_controls_state", false}});
  Press(model, {"down"});
  std::string view = model.View(k80x24);
  ExpectFits(view, k80x24);
  std::vector<std::string> lines = Lines(view);
  EXPECT_EQ(lines[0], TitleLine("Install - Managing nodes", "Progress: 33%", 80));
  // The rule under the title fills the whole width of the window.
  EXPECT_EQ(lines[1], std::string(80, '_'));
  EXPECT_NE(tui::style::StripAnsi(view).find("\n\nHow many nodes do you plan on managing?\n\n"
                                             "[ ] Fewer than 2,000 nodes\n"
                                             "[*] Up to 20,000 nodes\n"
                                             "[ ] More than 20,000 nodes\n"),
            std::string::npos)
      << view;
  // Even with the flag off, the last line keeps the hint for CTRL+K, the key that changes the
  // flag.
  EXPECT_NE(lines.back().find("CTRL+K:"), std::string::npos) << view;
  ExpectFits(Sized(model, k100x30).View(k100x30), k100x30);
}

TEST(ManagingNodes, HelpPageUntilAnyKeyWhichDoesNothingElse) {
  Model model = NewModel();
  Press(model, {"ctrl+h"});
  std::vector<std::string> help = Lines(model.View(k80x24));
  EXPECT_EQ(help.front().rfind("Install - Managing nodes - Help", 0), 0u);
  EXPECT_EQ(help.back(), "Press any key to return");
  // The first Enter only closes the help, so it returns no command and nothing is saved.
  EXPECT_TRUE(Outcome(Press(model, {"enter"})).empty());
  EXPECT_EQ(model.screen.cursor.Selected(), "Fewer than 2,000 nodes");
  // The second Enter acts on the question again and gives two outcomes, the save and the move.
  EXPECT_EQ(Outcome(Press(model, {"enter"})).size(), 2u);
}

TEST(ManagingNodes, OtherKeysDoNothing) {
  Model model = NewModel();
  // All four keys go to the same model, so the check after the loop also catches a cursor moved by
  // any of them. CTRL+C is ignored by this screen; leaving goes through CTRL+E.
  for (const char* key : {"x", "ctrl+c", "tab", "left"}) {
    EXPECT_TRUE(Outcome(Press(model, {key})).empty()) << key;
  }
  EXPECT_EQ(model.screen.cursor.Selected(), "Fewer than 2,000 nodes");
}

}  // namespace
}  // namespace ondra::wizard::screens::phase1::managingNodes
