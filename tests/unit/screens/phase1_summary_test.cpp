/*
 * Checks the last planning page, which turns the stored answers into a list of machines with a
 * total, or shows fixed requirements for a trial. setSummary builds the list from a DataStore
 * alone, so most combinations are tested on it directly as a table of cases. The remaining tests
 * send the data through the Model, which keeps the finished text in summary, and then look at the
 * commands for each key and at both forms of the page. The answers come from the earlier
 * questions, so the table also covers missing values and values of an unexpected type.
 */
#include "wizard/components/kx/screens/phase1/summary/summary.h"

#include <gtest/gtest.h>

#include "phase1_support.h"
#include "support/case_text.h"

namespace ondra::wizard::screens::phase1::summary {
namespace {

using namespace ondra::wizard::screens::testing;
using Outcomes = std::vector<std::string>;

struct ListCase {
  const char* name;
  DataStore data;
  // The whole text must match, including the total and the blank line that ends it.
  std::string list;
};

// GoogleTest finds this by the type's namespace, so it must stay beside ListCase. A failing case
// is then reported by its name; without it the value would be dumped as raw bytes.
void PrintTo(const ListCase& c, std::ostream* out) { *out << c.name; }

class ComponentList : public ::testing::TestWithParam<ListCase> {};

TEST_P(ComponentList, FollowsTheAnswers) {
  EXPECT_EQ(setSummary(GetParam().data), GetParam().list);
}

// Stored as text, in the same form and with the same values as the node question saves them. 19999
// and 20000 sit on either side of the point where a database server is added.
const std::string kUpTo = "19999";
const std::string kMore = "20000";
const std::string kFewer = "1999";

// Compilers are listed from the middle node range up, a database server from 20000. Recovery
// doubles the primary and database servers but not the compilers. With compilerCalculation true
// the suggested count is used, with false the stated one, and without the flag both: 1 + 3 + 7 =
// 11. A count of -1 or of text adds no line, and a node count that is not a number leaves just the
// primary server. Two counts of 9e18 would overflow the sum, so the total stops at
// 9223372036854775807.
INSTANTIATE_TEST_SUITE_P(
    Planning, ComponentList,
    ::testing::Values(
        ListCase{"up to 20000, stated count of 3",
                 {{"managed_node_count", kUpTo}, {"p1_compiler_count", 3}},
                 "1 primary server\n3 compilers\nTotal = 4 KX infrastructure nodes\n\n"},
        ListCase{"more than 20000 with disaster recovery",
                 {{"managed_node_count", kMore}, {"disaster_recovery_enabled", true}},
                 "1 primary server\n1 database server\n1 primary server replica\n"
                 "1 database server replica\nTotal = 4 KX infrastructure nodes\n\n"},
        ListCase{"fewer than 2000",
                 {{"managed_node_count", kFewer}},
                 "1 primary server\nTotal = 1 KX infrastructure node\n\n"},
        ListCase{
            "fewer than 2000 with disaster recovery",
            {{"managed_node_count", kFewer}, {"disaster_recovery_enabled", true}},
            "1 primary server\n1 primary server replica\nTotal = 2 KX infrastructure nodes\n\n"},
        ListCase{"one compiler has no plural",
                 {{"managed_node_count", kUpTo}, {"p1_compiler_count", 1}},
                 "1 primary server\n1 compiler\nTotal = 2 KX infrastructure nodes\n\n"},
        ListCase{"no compilers below 2000 nodes",
                 {{"managed_node_count", kFewer},
                  {"p1_compiler_count", 3},
                  {"p1_suggested_compiler_count", 5}},
                 "1 primary server\nTotal = 1 KX infrastructure node\n\n"},
        ListCase{"counts of a resumed session are doubles",
                 {{"managed_node_count", kMore},
                  {"p1_compiler_count", 3.0},
                  {"compilerCalculation", false}},
                 "1 primary server\n1 database server\n3 compilers\n"
                 "Total = 5 KX infrastructure nodes\n\n"},
        ListCase{"a node count of a resumed session may be a number",
                 {{"managed_node_count", 20000.0}},
                 "1 primary server\n1 database server\nTotal = 2 KX infrastructure nodes\n\n"},
        ListCase{"counts as text are ignored",
                 {{"managed_node_count", kUpTo}, {"p1_compiler_count", std::string("3")}},
                 "1 primary server\nTotal = 1 KX infrastructure node\n\n"},
        ListCase{"no recommendation is not listed",
                 {{"managed_node_count", kUpTo},
                  {"p1_suggested_compiler_count", -1},
                  {"compilerCalculation", true}},
                 "1 primary server\nTotal = 1 KX infrastructure node\n\n"},
        ListCase{"node count not a number, recovery not a boolean",
                 {{"managed_node_count", std::string("lots")},
                  {"disaster_recovery_enabled", std::string("true")},
                  {"p1_compiler_count", 3}},
                 "1 primary server\nTotal = 1 KX infrastructure node\n\n"},
        ListCase{"nothing stored", {}, "1 primary server\nTotal = 1 KX infrastructure node\n\n"},
        // Both paths of the compiler question taken: the last one counts.
        ListCase{"calculation taken last",
                 {{"managed_node_count", kUpTo},
                  {"p1_compiler_count", 3},
                  {"p1_suggested_compiler_count", 7},
                  {"compilerCalculation", true}},
                 "1 primary server\n7 compilers\nTotal = 8 KX infrastructure nodes\n\n"},
        ListCase{"stated count taken last",
                 {{"managed_node_count", kUpTo},
                  {"p1_compiler_count", 3},
                  {"p1_suggested_compiler_count", 7},
                  {"compilerCalculation", false}},
                 "1 primary server\n3 compilers\nTotal = 4 KX infrastructure nodes\n\n"},
        ListCase{"no flag lists both",
                 {{"managed_node_count", kUpTo},
                  {"p1_compiler_count", 3},
                  {"p1_suggested_compiler_count", 7}},
                 "1 primary server\n3 compilers\n7 compilers\nTotal = 11 KX infrastructure "
                 "nodes\n\n"},
        ListCase{"absurd counts keep the total at its largest",
                 {{"managed_node_count", kUpTo},
                  {"p1_compiler_count", 9.0e18},
                  {"p1_suggested_compiler_count", 9.0e18}},
                 "1 primary server\n9000000000000000000 compilers\n9000000000000000000 "
                 "compilers\nTotal = 9223372036854775807 KX infrastructure nodes\n\n"}));

// Asks for the answers of the earlier questions as well as is_trial, which decides between the two
// forms of the page.
TEST(PlanningSummary, InitAsksForThePlanningAnswers) {
  Model model = NewModel();
  EXPECT_EQ(Outcome(model.Init()),
            (Outcomes{"get:toggled_controls_state,currentStep,totalSteps,"
                      "disaster_recovery_enabled,is_trial,managed_node_count,p1_compiler_count,"
                      "p1_suggested_compiler_count,compilerCalculation"}));
}

TEST(PlanningSummary, DataBuildsTheListOnceAndClearsTheScreen) {
  Model model = NewModel();
  // Update is called directly because its command matters here as well as the new model.
  auto [planned, cmd] = model.Update(ReceiveDataMsg{{{"managed_node_count", kFewer},
                                                     {"is_trial", false},
                                                     {"currentStep", 6},
                                                     {"totalSteps", 6}}});
  // The data can change the whole page, so its arrival also returns a command to clear the screen.
  EXPECT_EQ(Outcome(cmd), (Outcomes{"clear"}));
  EXPECT_FALSE(planned.isTrial);
  EXPECT_EQ(planned.summary, "1 primary server\nTotal = 1 KX infrastructure node\n\n");
  EXPECT_EQ(planned.chrome.StepNumber, 6);

  Model trial = Receiving(NewModel(), {{"is_trial", true}});
  EXPECT_TRUE(trial.isTrial);
  // A trial needs no list, so summary stays empty even though the data has arrived.
  EXPECT_TRUE(trial.summary.empty());
  // Only a bool counts as the trial flag; 1.0 is not taken as true.
  EXPECT_FALSE(Receiving(NewModel(), {{"is_trial", 1.0}}).isTrial);
}

TEST(PlanningSummary, KeysSaveTheHelpFlag) {
  struct Case {
    std::vector<std::string> keys;
    Outcomes outcome;
  };
  // CTRL+K saves the flag at once without moving on. CTRL+H opens the help and returns nothing,
  // and a CTRL+K after it merely closes the help, so that pair saves nothing either.
  std::vector<Case> cases = {
      {{"enter"}, {"save:toggled_controls_state", "next"}},
      {{"ctrl+b"}, {"save:toggled_controls_state", "prev"}},
      {{"ctrl+e"}, {"save:toggled_controls_state", "warning"}},
      {{"ctrl+k"}, {"save:toggled_controls_state"}},
      {{"up"}, {}},
      {{"x"}, {}},
      {{"ctrl+h"}, {}},
      {{"ctrl+h", "ctrl+k"}, {}},
  };
  for (const auto& c : cases) {
    Model model = NewModel();
    EXPECT_EQ(Outcome(Press(model, c.keys)), c.outcome) << ::testing::PrintToString(c.keys);
  }
  Model model = NewModel();
  // The command carries the flag after the change: true in a new model, so false here.
  EXPECT_FALSE(*DataAs<bool>(SavedBy(Press(model, {"ctrl+k"})), "toggled_controls_state"));
}

TEST(PlanningSummary, WindowSizeIsIgnored) {
  Model model = NewModel();
  // A width of 40 would show up in the help bar if this screen handled the message, as the
  // disaster recovery screen does. Here View gets the size as its argument, so the tests below
  // need no Sized step.
  auto [after, cmd] = model.Update(tui::WindowSizeMsg{40, 24});
  EXPECT_EQ(after.chrome.help.Width(), model.chrome.help.Width());
  EXPECT_FALSE(cmd);
}

TEST(PlanningSummary, TrialViewAt80Columns) {
  // Step 2 of 2 makes the title read 100%.
  Model model = Receiving(NewModel(), {{"is_trial", true}, {"currentStep", 2}, {"totalSteps", 2}});
  std::string view = model.View(k80x24);
  ExpectFits(view, k80x24);
  EXPECT_EQ(Lines(view)[0],
            TitleLine("Install - Trial installation requirements", "Progress: 100%", 80));
  EXPECT_NE(tui::style::StripAnsi(view).find(
                "\n\nTo try out KX, you must install the KX primary server on a supported Linux\n"
                "operating system.\n\n"
                "Before starting the installation setup, ensure that the node you plan to use for\n"
                "the primary server is fully provisioned and has a fully qualified domain name.\n\n"
                "Press ENTER to begin installation setup.\n"),
            std::string::npos)
      << view;
  // The help bar offers only the way back and the exit.
  EXPECT_NE(tui::style::StripAnsi(view).find("CTRL+B: back"), std::string::npos) << view;
  EXPECT_NE(tui::style::StripAnsi(view).find("CTRL+E: exit"), std::string::npos) << view;
  // The colon matters: the text itself says "Press ENTER to begin", so a search for "ENTER" alone
  // would find that sentence instead of an entry in the help bar.
  EXPECT_EQ(tui::style::StripAnsi(view).find("ENTER:"), std::string::npos) << view;
}

TEST(PlanningSummary, PlanViewAt80Columns) {
  // With compilerCalculation true the suggested 7 is listed: two servers, their two replicas and 7
  // compilers make the total of 11. No step numbers are given, so below only the start of the
  // title line is compared.
  Model model = Receiving(NewModel(), {{"managed_node_count", kMore},
                                       {"disaster_recovery_enabled", true},
                                       {"p1_suggested_compiler_count", 7},
                                       {"compilerCalculation", true}});
  std::string view = model.View(k80x24);
  ExpectFits(view, k80x24);
  EXPECT_EQ(Lines(view)[0].rfind("Install - Summary of infrastructure requirements", 0), 0u);
  EXPECT_NE(
      tui::style::StripAnsi(view).find(
          "\n\nBased on the information you provided, the following KX infrastructure\n"
          "components match your installation requirements:\n\n"
          "1 primary server\n1 database server\n1 primary server replica\n"
          "1 database server replica\n7 compilers\nTotal = 11 KX infrastructure nodes\n\n"
          "All KX infrastructure components must be installed on the same major version of\n"
          "a supported Linux operating system.\n\n"
          "Before starting the installation setup, ensure that nodes you plan to use for KX\n"
          "infrastructure components are provisioned and have fully qualified domain names.\n\n"
          "Press ENTER to begin installation setup.\n"),
      std::string::npos)
      << view;
  ExpectFits(model.View(k100x30), k100x30);
}

// The help title has to use the trial wording as well, so it must be chosen from isTrial and not
// fixed.
TEST(PlanningSummary, HelpPageTitleFollowsTheGoal) {
  Model model = Receiving(NewModel(), {{"is_trial", true}});
  Press(model, {"ctrl+h"});
  EXPECT_EQ(Lines(model.View(k100x30))
                .front()
                .rfind("Install - Trial installation requirements - Help", 0),
            0u);
  // Enter would normally save and move on; while the help shows it must do no more than close it.
  EXPECT_TRUE(Outcome(Press(model, {"enter"})).empty());
  EXPECT_FALSE(model.chrome.helpDisplayed);
}

}  // namespace
}  // namespace ondra::wizard::screens::phase1::summary
