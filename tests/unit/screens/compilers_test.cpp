/*
 * Drives the compiler host list step with pasted text, key presses and stored values, then checks
 * the messages its commands give and the page it draws. A model changes in two ways here: Update
 * returns the new model as the first half of a pair, which has to be assigned back, while Press
 * changes the model it is given and returns the resulting command. RunCmd turns that command into
 * messages, and Outcome gives a command's messages as short strings. The view is drawn after the
 * press, because it depends on the state the press leaves behind.
 */
#include "wizard/components/kx/screens/compilers/compilers.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "commands.h"
#include "screen_fit.h"
#include "wizard/common/messages.h"
#include "wizard/components/kx/screens/compilers/texts.h"

namespace ondra::wizard::screens::compilers {
namespace {

using ondra::testing::Paste;
using testing::Flat;
using testing::Outcome;
using testing::Press;
using testing::RunCmd;
using Outcomes = std::vector<std::string>;
using Texts = std::vector<std::string>;
using Model = HostListStep;

Model NewModel() { return HostListStep(Spec()); }

// Searched for both where the message must show and where it must not. If the wording changes, the
// absence checks would go on passing, and just the presence checks would notice.
constexpr const char* kNoValid = "- Enter at least one valid compiler hostname";

// Empty text sends no paste at all, so the "empty" case tests an untouched field. Other text
// arrives as one paste message, line breaks included.
Model Typed(const std::string& text) {
  Model model = NewModel();
  if (!text.empty()) model = model.Update(Paste(text)).first;
  return model;
}

// The requested keys are compared as one joined string, so their order counts, as does the request
// coming before the blink.
TEST(Compilers, InitAsksForTheNamesAndTheCounts) {
  Model model = NewModel();
  EXPECT_EQ(Outcome(model.Init()),
            (Outcomes{"get:compiler_hosts,p1_compiler_count,p1_suggested_compiler_count,"
                      "compilerCalculation,toggled_controls_state,totalSteps,currentStep",
                      "blink"}));
}

TEST(Compilers, NextNeedsOneValidNameAndNoInvalidOne) {
  struct Case {
    const char* name;
    std::string text;
    bool moves;
    bool noValidLine;
    std::string invalid;
  };
  std::vector<Case> cases = {
      {"empty", "", false, true, ""},
      {"empty lines only", "\n\n", false, true, ""},
      {"only invalid", "bad\nworse", false, true, "1, 2"},
      {"one valid, one invalid", "c1.example.com\nbad", false, false, "2"},
      {"two valid", "c1.example.com\n\nc2.example.com", true, false, ""},
  };
  for (const auto& c : cases) {
    Model model = Typed(c.text);
    auto msgs = RunCmd(Press(model, {"ctrl+n"}));
    // The save stands before the move, and a refused list must give no message at all, not even a
    // save.
    const Outcomes moved = {"save:compiler_hosts,toggled_controls_state", "next"};
    EXPECT_EQ(testing::Describe(msgs), c.moves ? moved : Outcomes()) << c.name;
    EXPECT_EQ(model.screen.noValidLineShown, c.noValidLine) << c.name;
    std::string view = Flat(model.View({100, 30}));
    EXPECT_EQ(view.find(kNoValid) != std::string::npos, c.noValidLine) << c.name << view;
    // With no invalid lines expected, the search text ends at the colon, so the check then demands
    // that the sentence is missing altogether.
    EXPECT_EQ(view.find("- The following lines have invalid compiler hostnames: " + c.invalid) !=
                  std::string::npos,
              !c.invalid.empty())
        << c.name << view;
  }
}

TEST(Compilers, NoValidLineMessageStaysUntilTheScreenIsLeft) {
  Model model = Typed("");
  Press(model, {"ctrl+n"});
  model = model.Update(Paste("bad")).first;
  Press(model, {"ctrl+n"});
  // Replaces the whole text directly; another paste would add to the "bad" already in the field.
  model.screen.textarea.SetValue("c1.example.com\nbad");
  Press(model, {"ctrl+n"});
  std::string view = Flat(model.View({100, 30}));
  EXPECT_NE(view.find(kNoValid), std::string::npos) << view;
  EXPECT_NE(view.find("invalid compiler hostnames: 2"), std::string::npos) << view;
}

TEST(Compilers, SavedNamesAreTheNonEmptyLinesAsTyped) {
  Model model = Typed("\nC1.Example.com\n\nc2.example.com\n");
  auto msgs = RunCmd(Press(model, {"ctrl+n"}));
  // A reference into msgs, so msgs has to outlive it. The cast throws if the first message is not
  // the save, which fails the test.
  const auto& saved = std::any_cast<const SaveDataMsg&>(msgs.at(0)).Values;
  EXPECT_EQ(*DataAs<Texts>(saved, "compiler_hosts"), (Texts{"C1.Example.com", "c2.example.com"}));
}

// The recommended count wins over the typed one unless compilerCalculation is stored as false:
// with 2 typed and 5 recommended, false gives 2, while true or no flag gives 5. A count of -1 or
// one stored as text falls back to the optional wording, a double such as 3.0 reads as 3, and 1
// takes the singular.
TEST(Compilers, IntroQuotesTheCount) {
  struct Case {
    const char* name;
    DataStore stored;
    std::string intro;
  };
  const std::string optional = "Optionally, you can add compilers to your installation.";
  std::vector<Case> cases = {
      {"nothing stored", {}, optional},
      {"planned",
       {{"p1_compiler_count", 1}},
       "You determined that 1 compiler would be sufficient for your environment."},
      {"recommended wins",
       {{"p1_compiler_count", 1}, {"p1_suggested_compiler_count", 5}},
       "You determined that 5 compilers would be sufficient for your environment."},
      {"resumed session",
       {{"p1_suggested_compiler_count", 3.0}},
       "You determined that 3 compilers would be sufficient for your environment."},
      {"recommendation left with back", {{"p1_suggested_compiler_count", -1}}, optional},
      {"count as text", {{"p1_compiler_count", std::string("4")}}, optional},
      {"both paths, the typed count taken last",
       {{"p1_compiler_count", 2},
        {"p1_suggested_compiler_count", 5},
        {"compilerCalculation", false}},
       "You determined that 2 compilers would be sufficient for your environment."},
      {"both paths, the calculation taken last",
       {{"p1_compiler_count", 2},
        {"p1_suggested_compiler_count", 5},
        {"compilerCalculation", true}},
       "You determined that 5 compilers would be sufficient for your environment."},
  };
  for (const auto& c : cases) {
    Model model = NewModel().Update(ReceiveDataMsg{c.stored}).first;
    std::string view = Flat(model.View({100, 30}));
    // The intro is matched together with the text after it, so an intro with anything added at its
    // end fails too.
    EXPECT_NE(view.find(c.intro + "  Enter a hostname for each compiler you want to add. Use the "
                                  "ENTER key to add a new line for each hostname.  Enter compiler "
                                  "hostnames:"),
              std::string::npos)
        << c.name << "\n"
        << view;
  }
}

TEST(Compilers, TitleHintAndHelpPage) {
  Model model = Typed("c1.example.com");
  std::string view = model.View({100, 30});
  // Searching backwards from position 0 can match just at the start, so this asks whether the page
  // begins with the title.
  EXPECT_EQ(tui::style::StripAnsi(view).rfind("Install - Compiler hosts ", 0), 0u) << view;
  EXPECT_NE(
      Flat(view).find("Press ENTER to add another hostname or CTRL+N to proceed to the next step."),
      std::string::npos)
      << view;
  Press(model, {"ctrl+h"});
  std::string help = tui::style::StripAnsi(model.View({100, 30}));
  EXPECT_EQ(help.rfind("Install - Compiler hosts - Help", 0), 0u) << help;
  EXPECT_EQ(help.find("not found"), std::string::npos) << help;
}

// A list past 2,000 characters is refused as too long, whole: never cut in
// the middle of a name and then reported as invalid names.
TEST(Compilers, AListTooLongIsRefusedWhole) {
  // Names 0 to 9 take 22 characters with their line break and later ones 23, so the loop stops
  // after 92 names at 2106. Dropping the last break leaves 2105, the number the message must
  // quote.
  std::string list;
  for (int i = 0; list.size() < 2100; ++i) list += fmt::format("compiler{}.example.com\n", i);
  list.pop_back();
  Model model = Typed(list);
  // The field keeps the overlong text uncut; the limit is applied when the user tries to go on.
  EXPECT_EQ(model.screen.textarea.Value(), list);
  EXPECT_TRUE(Outcome(Press(model, {"ctrl+n"})).empty());
  for (ScreenSize size : testing::CheckedSizes()) {
    std::string view = Flat(model.View(size));
    EXPECT_NE(view.find(fmt::format(
                  "- The compiler hostnames take {} characters, more than the 2000 that fit.",
                  list.size())),
              std::string::npos)
        << view;
    // The length message stands alone: neither of the other two complaints may show beside it.
    EXPECT_EQ(view.find("invalid compiler hostnames"), std::string::npos) << view;
    EXPECT_EQ(view.find(kNoValid), std::string::npos) << view;
    EXPECT_TRUE(testing::Fits(model.View(size), size));
  }
  // Shortened to the limit, it goes on whole.
  std::string shorter = list.substr(0, list.rfind('\n', 2000));
  // The last line break at or before position 2000 is at 1990, so this value is 87 whole names in
  // 1990 characters.
  model.screen.textarea.SetValue(shorter);
  auto msgs = RunCmd(Press(model, {"ctrl+n"}));
  ASSERT_EQ(testing::Describe(msgs),
            (Outcomes{"save:compiler_hosts,toggled_controls_state", "next"}));
  EXPECT_EQ(Flat(model.View({100, 30})).find("more than the 2000"), std::string::npos);
}

// "ctrl+n" is the only way on: the help bar names it.
TEST(Compilers, HelpBarNamesTheKeyThatGoesOn) {
  for (ScreenSize size : testing::CheckedSizes()) {
    std::string view = Flat(NewModel().View(size));
    EXPECT_NE(view.find("CTRL+N: next"), std::string::npos) << view;
  }
}

TEST(Compilers, FitsTheTerminalWithEveryMessage) {
  for (ScreenSize size : testing::CheckedSizes()) {
    Model model = NewModel();
    // The size is sent to the model as well as passed to View, as on a resize of the terminal.
    model = model.Update(tui::WindowSizeMsg{size.width, size.height}).first;
    model = model.Update(ReceiveDataMsg{{{"p1_suggested_compiler_count", 12}}}).first;
    model = model.Update(Paste("a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl")).first;
    Press(model, {"ctrl+n"});
    // Without this the fit check could pass on a page that never showed the message.
    ASSERT_TRUE(model.screen.noValidLineShown);
    EXPECT_TRUE(testing::Fits(model.View(size), size));
  }
}

}  // namespace
}  // namespace ondra::wizard::screens::compilers
