/*
 * Drives the retry question with key presses and checks the commands that result, then reads the
 * texts drawn for each path. The path, install or upgrade, selects both the wording and the
 * workflow that is restarted. The choice under the cursor when enter is pressed decides whether
 * the stored answers are cleared or kept.
 */
#include "wizard/components/kx/screens/installRetry/installRetry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "commands.h"
#include "tui/style/style.h"

namespace ondra::wizard::screens::installRetry {
namespace {

using ::testing::HasSubstr;
using Outcomes = std::vector<std::string>;

TEST(InstallRetry, TheTwoChoicesRestartTheWorkflowWithOrWithoutTheAnswers) {
  struct Case {
    const char* path;
    std::vector<std::string> keys;
    Outcomes outcome;
  };
  // Outcomes are compared in order: clearing comes before the workflow starts, and the jump to the
  // version step comes after it. With two choices the cursor wraps, so up from the first lands on
  // the second, and down twice returns to the first.
  const Case cases[] = {
      {"install", {"enter"}, {"clear-data", "workflow:kxInstall", "exit-subscreens"}},
      {"install", {"down", "enter"}, {"workflow:kxInstall", "goto:version", "exit-subscreens"}},
      {"install", {"up", "enter"}, {"workflow:kxInstall", "goto:version", "exit-subscreens"}},
      {"install",
       {"down", "down", "enter"},
       {"clear-data", "workflow:kxInstall", "exit-subscreens"}},
      {"upgrade", {"enter"}, {"clear-data", "workflow:kxUpgrade", "exit-subscreens"}},
      {"upgrade", {"down", "enter"}, {"workflow:kxUpgrade", "goto:version", "exit-subscreens"}},
      {"install", {"ctrl+b"}, {"prev"}},
      {"install", {"ctrl+e"}, {"save:toggled_controls_state", "warning"}},
      {"upgrade", {"ctrl+k"}, {"save:toggled_controls_state"}},
      {"install", {"ctrl+h"}, {}},
  };
  for (const auto& c : cases) {
    // Press moves the cursor in the model it is given, so each case needs a new one to start on
    // the first choice.
    Model model = NewModel(c.path);
    EXPECT_EQ(testing::Outcome(testing::Press(model, c.keys)), c.outcome)
        << c.path << " " << c.keys.back();
  }
}

TEST(InstallRetry, ViewShowsThePathsTextsWithoutProgress) {
  struct Case {
    const char* path;
    const char* title;
    const char* intro;
    const char* first;
    const char* second;
  };
  const Case cases[] = {
      {"install", "Retry installation", "You have chosen to retry installation.\n\n",
       "[*] Yes, I want to start a new install setup.\n",
       "[ ] No, I want to review my existing setup details and retry installation.\n"},
      {"upgrade", "Retry upgrade", "You have chosen to retry upgrading.\n\n",
       "[*] Yes, I want to start a new upgrade setup.\n",
       "[ ] No, I want to review my existing setup details and retry the upgrade.\n"},
  };
  for (const auto& c : cases) {
    Model model = NewModel(c.path);
    EXPECT_EQ(testing::Outcome(model.Init()), (Outcomes{"clear", "get:toggled_controls_state"}));
    std::string view = tui::style::StripAnsi(model.View(ScreenSize{100, 30}));
    std::string first = view.substr(0, view.find('\n'));
    // Measures the first row without its trailing padding. "Retry installation" gives 18, and a
    // progress text at the right edge would make the row longer than the title.
    EXPECT_EQ(first.find_last_not_of(' ') + 1, std::string(c.title).size()) << first;
    EXPECT_THAT(view, HasSubstr(c.intro));
    EXPECT_THAT(view, HasSubstr(c.first));
    EXPECT_THAT(view, HasSubstr(c.second));
    EXPECT_THAT(view, ::testing::Not(HasSubstr("CTRL+H")));
  }
}

}  // namespace
}  // namespace ondra::wizard::screens::installRetry
