#include "wizard/components/kx/screens/sshCredentialsToggle/sshCredentialsToggle.h"

#include <gtest/gtest.h>

#include "host_screen_checks.h"
#include "wizard/components/kx/screens/sshCredentialsToggle/texts.h"

namespace ondra::wizard::screens::sshCredentialsToggle {
namespace {

using testing::Describe;
using testing::Outcome;
using testing::PlainView;
using testing::Press;
using testing::RunCmd;
using Outcomes = std::vector<std::string>;

TEST(SshCredentialsToggle, InitAsksForTheAnswerAndTheChromeKeys) {
  Model model = NewModel("install");
  EXPECT_EQ(Outcome(model.Init()),
            (Outcomes{"get:toggled_controls_state,currentStep,totalSteps,sshCredentialsRequired",
                      "blink"}));
}

TEST(SshCredentialsToggle, StoredAnswerHighlightsItsRow) {
  struct Case {
    const char* name;
    DataStore stored;
    std::string highlighted;
  };
  const Case cases[] = {
      {"nothing stored", {}, kYes},
      {"true", {{kRequiredKey, true}}, kYes},
      {"false", {{kRequiredKey, false}}, kNo},
      {"not a boolean", {{kRequiredKey, std::string("false")}}, kYes},
  };
  for (const Case& c : cases) {
    Model model = NewModel("install").Update(ReceiveDataMsg{c.stored}).first;
    EXPECT_EQ(model.screen.cursor.Selected(), c.highlighted) << c.name;
  }
}

// Every way out saves the answer first: the next steps' conditions read it.
TEST(SshCredentialsToggle, EveryWayOutSavesTheAnswerFirst) {
  struct Case {
    std::vector<std::string> keys;
    std::string move;
    bool required;
  };
  const Case cases[] = {
      {{"enter"}, "next", true},           {{"down", "enter"}, "next", false},
      {{"up", "enter"}, "next", false},    {{"down", "down", "enter"}, "next", true},
      {{"down", "ctrl+b"}, "prev", false}, {{"ctrl+e"}, "warning", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.keys));
    Model model = NewModel("upgrade");
    auto msgs = RunCmd(Press(model, c.keys));
    ASSERT_EQ(Describe(msgs),
              (Outcomes{"save:sshCredentialsRequired,toggled_controls_state", c.move}));
    EXPECT_EQ(*DataAs<bool>(testing::SavedValues(msgs), kRequiredKey), c.required);
  }
}

TEST(SshCredentialsToggle, NoHelpPage) {
  Model model = NewModel("install");
  EXPECT_TRUE(Outcome(Press(model, {"ctrl+h"})).empty());
  EXPECT_FALSE(model.screen.chrome.helpDisplayed);
  EXPECT_EQ(PlainView(model).find("CTRL+H"), std::string::npos);
}

TEST(SshCredentialsToggle, TitleAndTextsFollowTheWorkflow) {
  struct Case {
    std::string mode;
    std::string title;
    std::string intro;
  };
  const Case cases[] = {
      {"install", "Install - SSH credentials  ",
       "To install KX, you must be an SSH user with superuser privileges.\n\n"},
      {"upgrade", "Upgrade - SSH credentials  ",
       "To upgrade KX, you must be an SSH user with superuser privileges.\n\n"},
  };
  for (const Case& c : cases) {
    Model model = NewModel(c.mode);
    EXPECT_EQ(model.path, c.mode);
    model = model.Update(ReceiveDataMsg{{{"currentStep", 3}, {"totalSteps", 18}}}).first;
    std::string view = PlainView(model);
    EXPECT_EQ(view.rfind(c.title, 0), 0u) << view;
    // Too narrow for padding, one blank parts title and progress: the
    // title's own trailing blank shows as a second one.
    std::string narrow = PlainView(model, {30, 30});
    EXPECT_EQ(narrow.rfind(c.title + "Progress: 17%\n", 0), 0u) << narrow;
    EXPECT_NE(view.find("Progress: 17%"), std::string::npos);
    EXPECT_NE(
        view.find(c.intro + "Is SSH authentication required for access to your remote servers?\n\n"
                            "[*] Yes, I can provide SSH credentials.\n"
                            "[ ] No, authentication is not required.\n"),
        std::string::npos)
        << view;
    for (ScreenSize size : {ScreenSize{80, 24}, ScreenSize{100, 30}}) {
      testing::ExpectFillsTerminal(model.View(size), size);
    }
  }
}

}  // namespace
}  // namespace ondra::wizard::screens::sshCredentialsToggle
