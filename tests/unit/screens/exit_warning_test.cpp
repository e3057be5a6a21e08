/*
 * Checks the question asked before the wizard is left: which row "enter" acts on, which input is
 * ignored and what is drawn. Arrow keys move the cursor in the model, and "enter" turns its
 * position into "prev" to stay or "quit" to leave. The cursor starts on the staying row, so a lone
 * "enter" does not quit.
 */
#include "wizard/components/kx/screens/exitWarning/exitWarning.h"

#include <gtest/gtest.h>

#include "commands.h"
#include "tui/style/style.h"

namespace ondra::wizard::screens::exitWarning {
namespace {

using testing::Outcome;
using testing::Press;
using Outcomes = std::vector<std::string>;

// With two rows the cursor wraps, so "up" from the first row reaches the leaving one and two downs
// come back to staying.
TEST(ExitWarning, EnterStaysOrLeavesByTheHighlightedRow) {
  struct Case {
    std::vector<std::string> keys;
    Outcomes outcome;
  };
  std::vector<Case> cases = {
      {{"enter"}, {"prev"}},
      {{"down", "enter"}, {"quit"}},
      {{"up", "enter"}, {"quit"}},
      {{"down", "down", "enter"}, {"prev"}},
      {{"down", "up", "enter"}, {"prev"}},
  };
  for (const auto& c : cases) {
    Model model = NewModel();
    EXPECT_EQ(Outcome(Press(model, c.keys)), c.outcome) << ::testing::PrintToString(c.keys);
  }
}

// One model takes all the keys in turn, so the final position of 0 also shows that none of them
// moved the cursor. Even "ctrl+c" gives no message here.
TEST(ExitWarning, IgnoresEverythingElse) {
  Model model = NewModel();
  for (const char* name : {"ctrl+b", "ctrl+e", "ctrl+h", "ctrl+k", "ctrl+c", "q", "esc"}) {
    EXPECT_TRUE(Outcome(Press(model, {name})).empty()) << name;
  }
  auto [after, cmd] = model.Update(tui::WindowSizeMsg{80, 24});
  EXPECT_FALSE(cmd);
  EXPECT_EQ(after.cursor.position, 0);

  // The same key as a real "enter" but flagged as pasted: pasted text must not answer the
  // question.
  tui::KeyMsg pasted = testing::Key("enter");
  pasted.paste = true;
  auto [unchanged, pasteCmd] = model.Update(pasted);
  EXPECT_FALSE(pasteCmd);
}

// With an empty row list, moving and confirming must still end in staying.
TEST(ExitWarning, WithoutRowsEnterNeverQuits) {
  Model model = NewModel({});
  EXPECT_EQ(Outcome(Press(model, {"down", "enter"})), Outcomes{"prev"});
}

TEST(ExitWarning, InitClearsTheTerminal) {
  Model model = NewModel();
  EXPECT_EQ(Outcome(model.Init()), Outcomes{"clear"});
}

TEST(ExitWarning, ViewShowsQuestionRowsAndFixedHelpLine) {
  Model model = NewModel();
  Press(model, {"down"});
  std::string view = tui::style::StripAnsi(model.View());
  EXPECT_EQ(view.rfind("WARNING - Exit Ostrand Installation Manager", 0), 0u) << view;
  EXPECT_NE(view.find("Are you sure you want to leave Ostrand Installation Manager (Ondra)?\n\n"
                      "[ ] No, I want to stay\n[*] Yes, I want to leave Ondra\n\n"
                      "Press ENTER to proceed."),
            std::string::npos)
      << view;
  // Nothing may follow the help line, not even a line break.
  EXPECT_TRUE(view.ends_with("\n↑↓: navigate   ENTER: continue")) << view;
}

}  // namespace
}  // namespace ondra::wizard::screens::exitWarning
