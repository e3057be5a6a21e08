/*
 * Checks the screen that estimates how many compilers an installation needs, first the bare
 * calculation and then the form around it. recommendedCompilers is tested with tables of node
 * count, cores per compiler and minutes between agent runs, where -1 stands for no recommendation.
 * The form tests type into the three fields key by key; each edit renews the suggestion in the
 * model, and enter, ctrl+b and ctrl+e save it for the next screens. The wide number in the model
 * and the int that is saved can differ, so both are checked.
 */
#include "wizard/components/kx/screens/phase1/compilerCalulation/compilerCalulation.h"

#include <climits>

#include <gtest/gtest.h>

#include "phase1_support.h"
#include "support/keys.h"
#include "wizard/components/kx/screens/phase1/compilerCalulation/texts.h"

namespace ondra::wizard::screens::phase1::compilercalculation {
namespace {

using namespace ondra::wizard::screens::testing;
using ondra::testing::Paste;
using Outcomes = std::vector<std::string>;

// One row of the tables: the three inputs and the result expected for them.
struct Estimate {
  long long nodes, cores, interval, compilers;
};

// GoogleTest finds this function through the namespace and uses it to describe a failing row;
// otherwise it would print the raw bytes. The expected count is left out because the failed
// comparison shows it anyway.
void PrintTo(const Estimate& e, std::ostream* out) {
  *out << e.nodes << " nodes, " << e.cores << " cores, " << e.interval << " minutes";
}

class Recommendation : public ::testing::TestWithParam<Estimate> {};

TEST_P(Recommendation, FromTheThreeEstimates) {
  const Estimate& e = GetParam();
  EXPECT_EQ(recommendedCompilers(e.nodes, e.cores, e.interval), e.compilers);
}

// The figures fit this rule: ten times the nodes, divided by cores times minutes times 60, cut to
// a whole number, then raised by three tenths and cut again. 5000 nodes, 4 cores and 30 minutes
// give 50000 / 7200 = 6, then 7.8, so 7. 1000 nodes on 8 cores give 10000 / 14400 = 0, which is
// raised to 1. Zero cores or zero minutes would mean a division by zero and give -1.
INSTANTIATE_TEST_SUITE_P(WorkedExamples, Recommendation,
                         ::testing::Values(Estimate{5000, 4, 30, 7}, Estimate{20000, 2, 30, 71},
                                           Estimate{50000, 4, 30, 89}, Estimate{100000, 2, 60, 179},
                                           Estimate{2500, 1, 30, 16}, Estimate{1000, 8, 30, 1},
                                           Estimate{2000, 0, 30, -1}, Estimate{2000, 4, 0, -1}));

// The overflow rows fail at different places. LLONG_MAX / 10 + 1 is the first node count whose
// tenfold no longer fits. LLONG_MAX cores times 2 is too large at once, while LLONG_MAX / 60 + 1
// cores with one minute fails just because of the factor 60. LLONG_MIN times -1 fails because its
// positive counterpart is one more than the largest value.
INSTANTIATE_TEST_SUITE_P(Edges, Recommendation,
                         ::testing::Values(
                             // No node count is not an error: at least one compiler.
                             Estimate{0, 4, 30, 1}, Estimate{-5000, 4, 30, 1},
                             // A negative divisor gives a negative quotient, raised to 1; two
                             // negatives cancel out.
                             Estimate{5000, -4, 30, 1}, Estimate{5000, -4, -30, 7},
                             // The largest node count whose tenfold still fits.
                             Estimate{LLONG_MAX / 10, 1, 1, 199839727465186809LL},
                             // Every product that would leave the 64-bit range.
                             Estimate{LLONG_MAX / 10 + 1, 1, 1, -1}, Estimate{LLONG_MIN, 1, 1, -1},
                             Estimate{1, LLONG_MAX, 2, -1}, Estimate{1, LLONG_MAX / 60 + 1, 1, -1},
                             Estimate{1, LLONG_MIN, -1, -1}));

// Typing a text key by key into the focused field.
void Type(Model& model, const std::string& text) {
  // Each character is a key press of its own, so the field accepts or refuses it singly and the
  // suggestion is renewed after each one.
  for (char c : text) Press(model, {std::string(1, c)});
}

// Fills the three fields from the top, leaving the focus on the nodes.
Model Filled(const std::string& nodes, const std::string& cores, const std::string& interval) {
  // The third step down wraps from the interval back to the nodes, and tests that press backspace
  // next rely on that.
  Model model = NewModel();
  Type(model, nodes);
  Press(model, {"down"});
  Type(model, cores);
  Press(model, {"down"});
  Type(model, interval);
  Press(model, {"down"});
  return model;
}

TEST(CompilerCalculation, InitAsksForStepsAndHelpAndStartsTheCursor) {
  Model model = NewModel();
  // The blink command has to come along with the request, or the cursor of the focused field would
  // not start blinking.
  EXPECT_EQ(Outcome(model.Init()), (Outcomes{"get:toggled_controls_state,currentStep,totalSteps,"
                                             "p1_suggested_compiler_count",
                                             "blink"}));
  EXPECT_TRUE(model.nodesCount.Focused());
  // Nothing has been entered yet, so the model starts without a recommendation.
  EXPECT_EQ(model.suggestedCompilerCount, -1);
}

TEST(CompilerCalculation, FocusGoesRoundTheFields) {
  struct Case {
    std::vector<std::string> moves;
    std::string nodes, cores, interval;
  };
  // The digit typed after the moves shows which field had the focus. Three fields form a ring: one
  // step up from the nodes leads to the interval, and three steps down lead back to the nodes.
  std::vector<Case> cases = {
      {{}, "1", "", ""},
      {{"down"}, "", "1", ""},
      {{"down", "down"}, "", "", "1"},
      {{"down", "down", "down"}, "1", "", ""},
      {{"up"}, "", "", "1"},
      {{"up", "up"}, "", "1", ""},
      {{"up", "down"}, "1", "", ""},
  };
  for (const auto& c : cases) {
    Model model = NewModel();
    Press(model, c.moves);
    Type(model, "1");
    EXPECT_EQ(model.nodesCount.Text(), c.nodes) << ::testing::PrintToString(c.moves);
    EXPECT_EQ(model.cpuCores.Text(), c.cores) << ::testing::PrintToString(c.moves);
    EXPECT_EQ(model.agentInterval.Text(), c.interval) << ::testing::PrintToString(c.moves);
    // The three flags add up as numbers, so 1 means that exactly one field has the focus.
    int focused =
        model.nodesCount.Focused() + model.cpuCores.Focused() + model.agentInterval.Focused();
    EXPECT_EQ(focused, 1);
  }
}

TEST(CompilerCalculation, RecommendationFollowsEveryEdit) {
  Model model = Filled("5000", "4", "30");
  EXPECT_EQ(model.suggestedCompilerCount, 7);
  // Removes the last digit of 5000. 500 nodes give 5000 / 7200 = 0, and the lower limit makes that
  // 1.
  Press(model, {"backspace"});
  EXPECT_EQ(model.suggestedCompilerCount, 1);  // 500 nodes
  // Up wraps to the interval, and two backspaces delete its 30. An empty interval leaves nothing
  // to divide by, so the old suggestion must not survive.
  Press(model, {"up", "backspace", "backspace"});
  EXPECT_EQ(model.suggestedCompilerCount, -1);  // no interval
}

TEST(CompilerCalculation, EnterNeedsARecommendation) {
  Model empty = NewModel();
  // Press returns an empty command: enter neither saves nor moves on, it just turns the error line
  // on.
  EXPECT_FALSE(Press(empty, {"enter"}));
  EXPECT_TRUE(empty.validation);
  EXPECT_NE(tui::style::StripAnsi(empty.View(k100x30)).find(kFieldsError), std::string::npos);

  // Cores and interval are enough; the error line, once shown, stays.
  Press(empty, {"down"});
  Type(empty, "4");
  Press(empty, {"down"});
  Type(empty, "30");
  // The node field is still empty and counts as no nodes, which yields the minimum of one
  // compiler.
  EXPECT_EQ(empty.suggestedCompilerCount, 1);
  tui::Cmd cmd = Press(empty, {"enter"});
  EXPECT_EQ(Outcome(cmd),
            (Outcomes{"save:p1_suggested_compiler_count,toggled_controls_state", "next"}));
  EXPECT_EQ(*DataAs<int>(SavedBy(cmd), "p1_suggested_compiler_count"), 1);
  // The flag stays set after the input became valid, but it does not hold enter back.
  EXPECT_TRUE(empty.validation);
}

TEST(CompilerCalculation, BackAndExitSaveEvenNoRecommendation) {
  for (const auto& [key, move] : {std::pair{"ctrl+b", "prev"}, std::pair{"ctrl+e", "warning"}}) {
    Model model = NewModel();
    tui::Cmd cmd = Press(model, {key});
    // Unlike enter, these two keys need no recommendation; they save first and then leave,
    // whatever the fields hold.
    EXPECT_EQ(Outcome(cmd),
              (Outcomes{"save:p1_suggested_compiler_count,toggled_controls_state", move}));
    EXPECT_EQ(*DataAs<int>(SavedBy(cmd), "p1_suggested_compiler_count"), -1);
  }
}

TEST(CompilerCalculation, OnlyWholeNumbersCanBeTyped) {
  Model model = NewModel();
  // The letter and the blank are refused and the digits 2 and 0 are kept. Each paste is refused as
  // a whole: 1e3 is not made of digits alone, and twenty nines are too large for a 64-bit number.
  // What remains is 20.
  for (const auto& key :
       {Key("a"), Key("2"), Key(" "), Key("0"), Paste("1e3"), Paste(std::string(20, '9'))}) {
    model = model.Update(key).first;
  }
  EXPECT_EQ(model.nodesCount.Text(), "20");
}

// A recommendation past what the store keeps is saved at the limit.
TEST(CompilerCalculation, AHugeRecommendationIsSavedAtTheLimit) {
  // Seventeen nines times ten is 999999999999999990; divided by 60 and cut that is
  // 16666666666666666, and with three tenths more 21666666666666665. The model keeps this value,
  // but the store takes an int, so the save stops at INT_MAX instead of wrapping round.
  Model model = Filled(std::string(17, '9'), "1", "1");
  EXPECT_EQ(model.suggestedCompilerCount, 21666666666666665LL);
  EXPECT_EQ(*DataAs<int>(SavedBy(Press(model, {"enter"})), "p1_suggested_compiler_count"), INT_MAX);
  // Eighteen digits: the tenfold leaves the range, so nothing to recommend.
  Model beyond = Filled(std::string(18, '9'), "1", "1");
  EXPECT_EQ(beyond.suggestedCompilerCount, -1);
}

TEST(CompilerCalculation, StoredDataSetsOnlyTheChrome) {
  // The stored suggestion of 9 must not replace the 7 worked out from the fields; the step number
  // and the help flag are taken over.
  Model model = Receiving(Filled("5000", "4", "30"), {{"p1_suggested_compiler_count", 9},
                                                      {"currentStep", 5},
                                                      {"totalSteps", 6},
                                                      {"toggled_controls_state", false}});
  EXPECT_EQ(model.suggestedCompilerCount, 7);
  EXPECT_EQ(model.chrome.StepNumber, 5);
  EXPECT_FALSE(model.chrome.help.ShowAll());
  // A stored suggestion does not fill the fields either, as the inputs behind it are not known.
  EXPECT_EQ(Receiving(NewModel(), {{"p1_suggested_compiler_count", 9}}).nodesCount.Text(), "");
}

TEST(CompilerCalculation, ViewAt80Columns) {
  Model model =
      Receiving(Sized(Filled("5000", "4", "30"), k80x24), {{"currentStep", 5}, {"totalSteps", 6}});
  std::string view = model.View(k80x24);
  ExpectFits(view, k80x24);
  // Step 5 of 6 is 83.3 percent, shown as 83%. The title line is built for the full 80 columns.
  EXPECT_EQ(Lines(view)[0], TitleLine("Install - Compilers", "Progress: 83%", 80));
  EXPECT_NE(tui::style::StripAnsi(view).find(
                "\n\nSpecify the following details about your environment to calculate an "
                "appropriate\nnumber of compilers for your installation. Provide estimates if "
                "you are unsure\nof exact details.\n\n"
                // Each field ends in its cursor's cell.
                "Number of nodes: > 5000 \n"
                "Number of CPU cores per compiler: > 4 \n"
                "Interval between agent runs (minutes): > 30 \n\n"
                "Number of compilers to add: 7\n"),
            std::string::npos)
      << view;
  // The model is told the new size as well as the view, so the wider layout is checked on a screen
  // that was resized.
  ExpectFits(Sized(model, k100x30).View(k100x30), k100x30);

  // Neither 0 nor -1 is shown as a count.
  std::string none = tui::style::StripAnsi(NewModel().View(k80x24));
  // A new model holds -1, and the line has to end after its label.
  EXPECT_NE(none.find("Number of compilers to add: \n"), std::string::npos) << none;
}

TEST(CompilerCalculation, KeysWhileTheHelpShowsOnlyCloseIt) {
  Model model = NewModel();
  Press(model, {"ctrl+h"});
  EXPECT_EQ(Lines(model.View(k100x30)).front().rfind("Install - Compilers - Help", 0), 0u);
  // The help page uses this key up. If it reached the form as well, the focus would move to the
  // cores and the 3 typed below would land there.
  Press(model, {"down"});
  EXPECT_FALSE(model.chrome.helpDisplayed);
  EXPECT_TRUE(model.nodesCount.Focused());
  Type(model, "3");
  EXPECT_EQ(model.nodesCount.Text(), "3");
}

}  // namespace
}  // namespace ondra::wizard::screens::phase1::compilercalculation
