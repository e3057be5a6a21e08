/*
 * Exercises a screen that offers a list of choices, through key presses and data messages. Unlike
 * a model that is copied on each update, the screen changes in place and returns how the key was
 * understood together with a command. Helper code runs such commands and lays their messages out
 * in order, so a test can check what is saved, what is asked for and where the program goes next.
 * Answers and chrome settings travel as named values whose types must match exactly.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "support/keys.h"
#include "tui/style/style.h"
#include "wizard/common/messages.h"
#include "wizard/utils/choiceScreen.h"

namespace ondra::wizard {
namespace {

using ondra::testing::Key;

// The messages a command yields, a sequence opened into its steps.
std::vector<tui::Msg> MessagesOf(const tui::Cmd& cmd) {
  if (!cmd) return {};
  tui::Msg msg = cmd();
  std::vector<tui::Msg> out;
  // Calls itself for each step, so nested sequences are flattened with their order kept: a save
  // followed by a sequence holding one move gives save, move.
  if (const auto* sequence = tui::MsgAs<tui::SequenceMsg>(msg)) {
    for (const tui::Cmd& step : sequence->cmds) {
      for (tui::Msg& inner : MessagesOf(step)) out.push_back(std::move(inner));
    }
  } else {
    out.push_back(std::move(msg));
  }
  return out;
}

class ChoiceScreenTest : public ::testing::Test {
 protected:
  static ChoiceScreenSpec Spec() {
    ChoiceScreenSpec spec;
    spec.title = "Install - Installation method";
    spec.prompt = "How would you like to install?\n\n";
    spec.choices = {"Online", "Offline", "Later"};
    spec.answerKey = "method";
    spec.helpPage = [] { return Result<std::string>("# Method help\n\nSome words.\n"); };
    return spec;
  }

  // The test framework builds a new fixture for each test, so the cursor starts on "Online" with
  // the full help shown.
  ChoiceScreen screen_{Spec()};

  // The returned command is not run here; a test that wants its messages passes it to MessagesOf.
  ChoiceUpdate Press(const std::string& key) { return screen_.Update(tui::Msg(Key(key))); }
  std::string Plain() const { return tui::style::StripAnsi(screen_.View()); }
};

// With three choices, "up" from index 0 lands on 2 and "down" leads back to 0. Three more steps
// make a full circle.
TEST_F(ChoiceScreenTest, CursorWrapsAtBothEnds) {
  Press("up");
  EXPECT_EQ(screen_.cursor.Selected(), "Later");
  Press("down");
  EXPECT_EQ(screen_.cursor.Selected(), "Online");
  Press("down");
  Press("down");
  Press("down");
  EXPECT_EQ(screen_.cursor.Selected(), "Online");
}

TEST_F(ChoiceScreenTest, ViewMarksTheHighlightedRow) {
  Press("down");
  std::string view = Plain();
  EXPECT_NE(view.find("[ ] Online\n[*] Offline\n[ ] Later\n"), std::string::npos) << view;
  // Searching backwards from position 0 can only match at the very start, so this checks that the
  // view begins with the title.
  EXPECT_EQ(view.rfind("Install - Installation method", 0), 0u);
}

TEST_F(ChoiceScreenTest, ReceivedDataRestoresAnswerHelpFlagAndSteps) {
  ReceiveDataMsg reply;
  // The answer is written as std::string because a value only counts when its type fits, as the
  // next test shows. Step 3 of 12 gives the 25% checked below.
  reply.Values = {{"method", std::string("Later")},
                  {"toggled_controls_state", false},
                  {"currentStep", 3},
                  {"totalSteps", 12}};
  screen_.Update(tui::Msg(reply));
  EXPECT_EQ(screen_.cursor.Selected(), "Later");
  EXPECT_FALSE(screen_.chrome.help.ShowAll());
  EXPECT_EQ(screen_.chrome.StepNumber, 3);
  EXPECT_EQ(screen_.chrome.TotalSteps, 12);
  EXPECT_NE(Plain().find("Progress: 25%"), std::string::npos);
}

// Nothing is converted, not even 3.0 to the whole number 3. Each mismatched value leaves its
// default in place.
TEST_F(ChoiceScreenTest, ValuesOfAnotherTypeAreIgnored) {
  ReceiveDataMsg reply;
  reply.Values = {
      {"method", 2}, {"toggled_controls_state", std::string("no")}, {"currentStep", 3.0}};
  screen_.Update(tui::Msg(reply));
  EXPECT_EQ(screen_.cursor.Selected(), "Online");
  EXPECT_TRUE(screen_.chrome.help.ShowAll());
  EXPECT_EQ(screen_.chrome.StepNumber, 0);
}

TEST_F(ChoiceScreenTest, CtrlKFlipsTheFullHelpAndItIsSaved) {
  EXPECT_EQ(Press("ctrl+k").key, ChromeKey::Handled);
  EXPECT_FALSE(screen_.chrome.help.ShowAll());
  DataStore saved = screen_.DataToSave();
  // A missing key or a wrong type gives a null pointer, so this has to stop the test before the
  // next line dereferences it.
  ASSERT_NE(DataAs<bool>(saved, "toggled_controls_state"), nullptr);
  EXPECT_FALSE(*DataAs<bool>(saved, "toggled_controls_state"));
}

// The page is short enough to be shown whole, so "down" counts as any other key. On a page that
// scrolls it would move the text instead.
TEST_F(ChoiceScreenTest, HelpPageShowsUntilAnyKey) {
  EXPECT_EQ(Press("ctrl+h").key, ChromeKey::Handled);
  std::string help = Plain();
  EXPECT_EQ(help.rfind("Install - Installation method - Help", 0), 0u) << help;
  EXPECT_NE(help.find("Method help"), std::string::npos);
  EXPECT_TRUE(help.ends_with("Press any key to return"));
  // Even "down" only closes the page.
  EXPECT_EQ(Press("down").key, ChromeKey::Handled);
  EXPECT_EQ(screen_.cursor.Selected(), "Online");
  EXPECT_EQ(Plain().find("- Help"), std::string::npos);
}

TEST_F(ChoiceScreenTest, MissingHelpPageShowsTheLookupError) {
  ChoiceScreenSpec spec = Spec();
  spec.helpPage = [] { return Result<std::string>(Fail("Asset method.md not found")); };
  ChoiceScreen screen(spec);
  screen.Update(tui::Msg(Key("ctrl+h")));
  // The lookup error replaces the whole view, with no title, footer or styling around it.
  EXPECT_EQ(screen.View(), "Asset method.md not found");
}

struct MoveCase {
  const char* key;
  ChromeKey expected;
  // A reference because std::type_info cannot be copied; the objects typeid refers to last until
  // the program ends.
  const std::type_info& move;
};

// The save has to come first so that the answer is stored before another screen takes over. One
// screen serves all three keys, since a move is only requested through messages and leaves the
// highlighted "Offline" as it was.
TEST_F(ChoiceScreenTest, MovesSaveFirstThenNavigate) {
  const MoveCase cases[] = {
      {"enter", ChromeKey::Continue, typeid(NextScreenMsg)},
      {"ctrl+b", ChromeKey::Back, typeid(PrevScreenMsg)},
      {"ctrl+e", ChromeKey::Exit, typeid(GoToWarningScreenMsg)},
  };
  Press("down");
  for (const MoveCase& c : cases) {
    ChoiceUpdate update = Press(c.key);
    EXPECT_EQ(update.key, c.expected) << c.key;
    std::vector<tui::Msg> msgs = MessagesOf(update.cmd);
    ASSERT_EQ(msgs.size(), 2u) << c.key;
    const auto* save = tui::MsgAs<SaveDataMsg>(msgs[0]);
    ASSERT_NE(save, nullptr) << c.key;
    ASSERT_NE(DataAs<std::string>(save->Values, "method"), nullptr);
    EXPECT_EQ(*DataAs<std::string>(save->Values, "method"), "Offline");
    EXPECT_NE(DataAs<bool>(save->Values, "toggled_controls_state"), nullptr);
    // Compares the type held in the message, as these cases need nothing from its content.
    EXPECT_EQ(msgs[1].type(), c.move) << c.key;
  }
}

// These are the same keys a reply fills in above. The comparison is exact, so the chrome's keys
// must come first and the screen's own answer last.
TEST_F(ChoiceScreenTest, InitAsksForTheAnswerAndTheChromeKeys) {
  std::vector<tui::Msg> msgs = MessagesOf(screen_.Init());
  ASSERT_EQ(msgs.size(), 1u);
  const auto* ask = tui::MsgAs<GetDataMsg>(msgs[0]);
  ASSERT_NE(ask, nullptr);
  EXPECT_EQ(ask->Values, (std::vector<std::string>{"toggled_controls_state", "currentStep",
                                                   "totalSteps", "method"}));
}

// With its help page hidden the chrome reports the key as unhandled, which leaves the screen free
// to use it. The shortened bar then mentions only CTRL+K.
TEST(ScreenChromeTest, HiddenHelpLeavesCtrlHToTheScreen) {
  ScreenChrome chrome({"Scroll", "Exit", "Retry"}, true);
  EXPECT_EQ(chrome.HandleKey(Key("ctrl+h")), ChromeKey::Unhandled);
  EXPECT_FALSE(chrome.helpDisplayed);
  chrome.help.SetShowAll(false);
  EXPECT_EQ(tui::style::StripAnsi(chrome.HelpBar()), "CTRL+K: show keyboard shortcuts");
}

TEST(ScreenChromeTest, WindowSizeSetsTheHelpWidth) {
  ScreenChrome chrome;
  chrome.Apply(tui::Msg(tui::WindowSizeMsg{72, 20}));
  EXPECT_EQ(chrome.help.Width(), 72);
}

}  // namespace
}  // namespace ondra::wizard
