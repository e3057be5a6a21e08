/*
 * Drives the compiler question with key messages and checks the text in its field, the commands it
 * returns and the values it would store. A test starts from a new Model, feeds it stored answers
 * or keys through the shared helpers, and turns the resulting command into short strings such as
 * "next" to compare. The first row asks for a count, which Enter checks; the second row means
 * unsure and skips that check. What is saved is read either from the command or straight from
 * dataToSave() when no command came back.
 */
#include "wizard/components/kx/screens/phase1/compilers/compilers.h"

#include <climits>

#include <gtest/gtest.h>

#include "phase1_support.h"
#include "support/keys.h"
#include "wizard/components/kx/screens/phase1/compilers/texts.h"

namespace ondra::wizard::screens::phase1::compilers {
namespace {

using namespace ondra::wizard::screens::testing;
using ondra::testing::Paste;
using Outcomes = std::vector<std::string>;

// The save has to come before the move, so the comparison is on order as well as content. The
// saved keys are listed alphabetically, unlike the "get:" lists, which keep the order in which the
// keys are asked for.
const Outcomes kSaveThenNext = {"save:compilerCalculation,p1_compiler_count,toggled_controls_state",
                                "next"};

// Typing a text key by key, as the user would.
void Type(Model& model, const std::string& text) {
  // Each character is a key message of its own, so the field accepts or refuses it alone; a Paste
  // is one message and is judged as a whole.
  for (char c : text) Press(model, {std::string(1, c)});
}

// The field has the focus from the start, so a digit can be typed without choosing the row first.
// The "blink" command is there for the cursor of that field.
TEST(CompilerQuestion, InitAsksForTheAnswersAndStartsTheCursor) {
  Model model = NewModel();
  EXPECT_EQ(Outcome(model.Init()),
            (Outcomes{"get:toggled_controls_state,currentStep,totalSteps,p1_compiler_count,"
                      "compilerCalculation,managed_node_count",
                      "blink"}));
  EXPECT_TRUE(model.compilerCount.Focused());
}

TEST(CompilerQuestion, EnterChecksTheCountOnlyOnTheFirstRow) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;  // typed one by one, or named keys
    // False means that Enter sets validation and returns no command, so nothing is saved and the
    // screen stays.
    bool moves;
    // Checked for refused entries too: an empty field counts as 0, and "5", Home, "-" makes "-5",
    // which reads as -5 and is refused.
    int count;
    // The flag and the count are independent: "4" followed by Down saves a count of 4 together
    // with compilerCalculation set to true.
    bool unsure;
  };
  std::vector<Case> cases = {
      {"empty", {}, false, 0, false},
      {"zero", {"0"}, false, 0, false},
      {"zeros", {"0", "0", "0"}, false, 0, false},
      {"negative", {"5", "home", "-"}, false, -5, false},
      {"three", {"3"}, true, 3, false},
      {"signed three", {"3", "home", "+"}, true, 3, false},
      {"unsure with a count typed earlier", {"4", "down"}, true, 4, true},
      {"unsure with nothing typed", {"down"}, true, 0, true},
      {"unsure, the field takes no keys", {"down", "7"}, true, 0, true},
      {"back on the first row", {"down", "up", "2"}, true, 2, false},
  };
  for (const auto& c : cases) {
    Model model = NewModel();
    Press(model, c.keys);
    tui::Cmd cmd = Press(model, {"enter"});
    EXPECT_EQ(model.validation, !c.moves) << c.name;
    if (!c.moves) {
      EXPECT_FALSE(cmd) << c.name;
      // A refused Enter has no save command to look into, so the count is read from the model
      // itself.
      EXPECT_EQ(*DataAs<int>(model.dataToSave(), "p1_compiler_count"), c.count) << c.name;
      continue;
    }
    EXPECT_EQ(Outcome(cmd), kSaveThenNext) << c.name;
    DataStore saved = SavedBy(cmd);
    EXPECT_EQ(*DataAs<int>(saved, "p1_compiler_count"), c.count) << c.name;
    EXPECT_EQ(*DataAs<bool>(saved, "compilerCalculation"), c.unsure) << c.name;
  }
}

// Leaving by either key skips the check that Enter makes, so an empty field goes into the store as
// 0. Code that reads p1_compiler_count must therefore expect counts that Enter would refuse.
TEST(CompilerQuestion, BackAndExitSaveWithoutChecking) {
  for (const auto& [key, move] : {std::pair{"ctrl+b", "prev"}, std::pair{"ctrl+e", "warning"}}) {
    Model model = NewModel();
    tui::Cmd cmd = Press(model, {key});
    EXPECT_EQ(
        Outcome(cmd),
        (Outcomes{"save:compilerCalculation,p1_compiler_count,toggled_controls_state", move}));
    EXPECT_EQ(*DataAs<int>(SavedBy(cmd), "p1_compiler_count"), 0);
    EXPECT_FALSE(model.validation);
  }
}

TEST(CompilerQuestion, OnlyWholeNumbersCanBeTyped) {
  struct Case {
    const char* name;
    // Whole key messages rather than key names, because a paste cannot be written as a named key.
    std::vector<tui::KeyMsg> keys;
    std::string text;
  };
  // The largest 64-bit number, 9223372036854775807, has 19 digits, so a paste of 20 nines is
  // refused whole and the "1" typed before it stays.
  const std::string twenty(20, '9');
  // Refused characters are dropped one by one: "1", "a", "2", ".", "5" leaves "125". Deleting is
  // not held to the same rule: "-5" is built by typing "5", Home and "-", then Right and Backspace
  // remove the 5 and leave a lone "-", which could not have been typed.
  std::vector<Case> cases = {
      {"a letter", {Key("a")}, ""},
      {"letters between digits", {Key("1"), Key("a"), Key("2"), Key("."), Key("5")}, "125"},
      {"a lone sign", {Key("+")}, ""},
      {"a sign after digits", {Key("5"), Key("-")}, "5"},
      {"a second sign", {Key("5"), Key("home"), Key("+"), Key("-")}, "+5"},
      {"a pasted number", {Paste("42")}, "42"},
      {"a pasted word", {Key("4"), Paste("2x")}, "4"},
      {"a pasted 20-digit number", {Key("1"), Paste(twenty)}, "1"},
      {"a lone sign left by deleting",
       {Key("-"), Key("5"), Key("home"), Key("-"), Key("right"), Key("backspace")},
       "-"},
  };
  for (const auto& c : cases) {
    Model model = NewModel();
    for (const auto& key : c.keys) model = model.Update(key).first;
    EXPECT_EQ(model.compilerCount.Text(), c.text) << c.name;
  }
}

// Typing stops where the number would leave the 64-bit range; what is kept
// is saved as the largest count the store holds rather than wrapped.
TEST(CompilerQuestion, AHugeCountIsSavedAtTheLimit) {
  Model model = NewModel();
  Type(model, std::string(20, '9'));
  // Eighteen nines fit; a nineteenth would make 9999999999999999999, above 9223372036854775807, so
  // that key and the one after it are refused.
  EXPECT_EQ(model.compilerCount.Text(), std::string(18, '9'));
  tui::Cmd cmd = Press(model, {"enter"});
  EXPECT_EQ(*DataAs<int>(SavedBy(cmd), "p1_compiler_count"), INT_MAX);

  Model negative = NewModel();
  Type(negative, "9999999999");
  // Home puts the sign in front, giving -9999999999, which is below INT_MIN. Going back does not
  // check the count, so the clamped value is what would be stored.
  Press(negative, {"home", "-", "ctrl+b"});
  EXPECT_EQ(*DataAs<int>(negative.dataToSave(), "p1_compiler_count"), INT_MIN);
}

TEST(CompilerQuestion, StoredAnswersAreRestored) {
  struct Case {
    const char* name;
    DataStore values;
    std::string text;
    bool unsure;
  };
  // Numbers may arrive as int or double, and a fraction is cut, not rounded: 2.7 shows as "2".
  // Text, or a number too large for the field such as 1e30, leaves it empty. A flag that is not a
  // bool leaves the first row chosen.
  std::vector<Case> cases = {
      {"count", {{"p1_compiler_count", 3}}, "3", false},
      {"count of a resumed session", {{"p1_compiler_count", 4.0}}, "4", false},
      {"fraction", {{"p1_compiler_count", 2.7}}, "2", false},
      {"count as text", {{"p1_compiler_count", std::string("5")}}, "", false},
      {"count past the range", {{"p1_compiler_count", 1e30}}, "", false},
      {"unsure", {{"compilerCalculation", true}, {"p1_compiler_count", 0}}, "0", true},
      {"sure", {{"compilerCalculation", false}}, "", false},
      {"flag as text", {{"compilerCalculation", std::string("true")}}, "", false},
  };
  for (const auto& c : cases) {
    Model model = Receiving(NewModel(), c.values);
    EXPECT_EQ(model.compilerCount.Text(), c.text) << c.name;
    EXPECT_EQ(model.countWanted(), !c.unsure) << c.name;
  }
}

// The cursor must be put after the restored text; at the start, typing "2" would give "21" instead
// of "12".
TEST(CompilerQuestion, ARestoredCountTakesMoreDigitsAtItsEnd) {
  Model model = Receiving(NewModel(), {{"p1_compiler_count", 1.0}});
  Type(model, "2");
  EXPECT_EQ(model.compilerCount.Text(), "12");
}

TEST(CompilerQuestion, ViewAt80Columns) {
  // Step 4 of 6 is 66.7 percent, which the title shows rounded as 67%.
  Model model = Receiving(Sized(NewModel(), k80x24), {{"currentStep", 4}, {"totalSteps", 6}});
  Type(model, "0");
  // Enter on "0" is refused, which brings up the error line expected at the bottom of the text
  // below.
  Press(model, {"enter"});
  std::string view = model.View(k80x24);
  ExpectFits(view, k80x24);
  EXPECT_EQ(Lines(view)[0], TitleLine("Install - Compilers", "Progress: 67%", 80));
  EXPECT_NE(
      tui::style::StripAnsi(view).find(
          "\n\nBased on your enviroment and the scale of your infrastructure, do you know how\n"
          "many compilers you want to add to your installation?\n\n"
          "[*] Yes, I can specify the number of compilers I want.\n"
          "[ ] No, I am unsure how many compilers to add.\n\n"
          "Enter the number of compilers to add.\n"
          "> 0 \n"
          "- Enter the number of compilers to add: 1 or more\n"),
      std::string::npos)
      << view;
  ExpectFits(Sized(model, k100x30).View(k100x30), k100x30);

  // The field and its error belong to the first row.
  Press(model, {"down"});
  std::string unsure = tui::style::StripAnsi(model.View(k80x24));
  EXPECT_NE(unsure.find("[*] No, I am unsure how many compilers to add.\n\n\n"), std::string::npos)
      << unsure;
  // The prompt and the error line both contain "Enter the number", so this one search shows that
  // both are gone.
  EXPECT_EQ(unsure.find("Enter the number"), std::string::npos) << unsure;
}

// The error line stays once shown; a valid count still moves on.
TEST(CompilerQuestion, ErrorLineStaysUntilTheScreenIsLeft) {
  Model model = NewModel();
  // Enter on the empty field sets validation, and typing "2" afterwards does not clear it. The
  // line reports the last refused Enter, not the present text.
  Press(model, {"enter"});
  Type(model, "2");
  EXPECT_NE(tui::style::StripAnsi(model.View(k100x30)).find(kCountError), std::string::npos);
  EXPECT_EQ(Outcome(Press(model, {"enter"})), kSaveThenNext);
}

TEST(CompilerQuestion, KeysWhileTheHelpShowsOnlyCloseIt) {
  Model model = NewModel();
  Press(model, {"ctrl+h"});
  // Searching backwards from position 0 can match only at the very start, so this is a test for a
  // prefix.
  EXPECT_EQ(Lines(model.View(k100x30)).front().rfind("Install - Compilers - Help", 0), 0u);
  // The key that closes the help is used up by it, so the "5" must not reach the field.
  Press(model, {"5"});
  EXPECT_FALSE(model.multiChoice.chrome.helpDisplayed);
  EXPECT_EQ(model.compilerCount.Text(), "");
  // With the help closed, the key works again and turns the controls flag off.
  Press(model, {"ctrl+k"});
  EXPECT_FALSE(*DataAs<bool>(model.dataToSave(), "toggled_controls_state"));
}

}  // namespace
}  // namespace ondra::wizard::screens::phase1::compilers
