/*
 * Drives the screen that asks whether Tarrow should be installed automatically or by hand, and
 * checks what it shows and which messages its commands produce. Tests build a model, press keys on
 * it, and read either the outcome of the returned command or the view with its colours removed.
 * Choosing the second row takes two rounds: the key press returns a command that runs the version
 * check, and the message from that command has to go back through Update before the screen moves
 * on or warns. Most tests answer the check with a counting fake, while the last one lets the
 * screen run its own check against a simulated tool.
 */
#include "wizard/components/kx/screens/installTarrow/installTarrow.h"

#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "commands.h"
#include "screen_fit.h"
#include "tui/style/style.h"
#include "unit/runner/simulator_env.h"
#include "wizard/common/messages.h"

namespace ondra::wizard::screens::installTarrow {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing::Outcome;
using testing::Press;
using testing::RunCmd;
using Outcomes = std::vector<std::string>;

// Stops right before the version, so a test can append the version it expects.
constexpr const char* kNotSupportedStart = "- Tarrow version installed on this machine, ";
constexpr const char* kNotInstalledLine =
    "- Tarrow is not installed on this machine. Please install Tarrow before continuing.";

std::string Plain(const Model& model, ScreenSize size = {100, 30}) {
  return tui::style::StripAnsi(model.View(size));
}

// The text with every run of white space, line breaks and padding
// included, as one blank: what the words are, however they were wrapped.
std::string Words(const std::string& text) {
  // Leading blanks are dropped because nothing has been collected yet, while one trailing blank
  // stays. For example, "a \n  b\n" becomes "a b ".
  std::string words;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\n';
    if (!blank) {
      words += c;
    } else if (!words.empty() && words.back() != ' ') {
      words += ' ';
    }
  }
  return words;
}

// A check that answers found and counts its calls.
struct FakeCheck {
  TarrowFound found;
  // Shared with the function that Check returns, so the test still sees the count after the model
  // has taken that function.
  std::shared_ptr<int> calls = std::make_shared<int>(0);
  VersionCheck Check() const {
    // Both values are captured as copies and nothing points back to this object, so calling Check
    // on a temporary FakeCheck is fine. A later change to found does not reach a function already
    // handed out.
    return [found = found, calls = calls] {
      ++*calls;
      return found;
    };
  }
};

// The screen after "enter" on the second row and the check's answer.
struct Checked {
  Model model;
  Outcomes outcome;
};
// Plays both rounds of the manual choice. The first command is run here, which calls the check,
// and the model must report checking until the answer arrives. The answer then goes through
// Update, and the follow-up command is run to get the outcome, which is empty when the screen
// stays where it is.
Checked ChooseByHand(Model model) {
  auto commands = RunCmd(Press(model, {"down", "enter"}));
  EXPECT_EQ(commands.size(), 1u);
  EXPECT_TRUE(model.checking);
  // at throws when the command gave no message, so the test fails here instead of reading past the
  // end.
  auto [next, cmd] = model.Update(commands.at(0));
  return {next, Outcome(cmd)};
}

TEST(InstallTarrowQuestion, TextsFollowTheWorkflow) {
  struct Case {
    std::string path;
    std::string title;
    std::string word;
    std::string helpLine;  // a line of the path's own help page
  };
  const Case cases[] = {
      {"install", "Install - Install Ostrand Tarrow", "installation",
       "carries on with the installation of KX"},
      {"upgrade", "Upgrade - Install Ostrand Tarrow", "upgrade", "continues with the upgrade"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Model model = NewModel(c.path, FakeCheck{}.Check());
    EXPECT_EQ(Outcome(model.Init()), Outcomes{"get:toggled_controls_state,currentStep,totalSteps"});
    // 17 of 18 steps is 94.4 percent, which the title row shows as 94%.
    model = model.Update(ReceiveDataMsg{{{"currentStep", 17}, {"totalSteps", 18}}}).first;
    for (ScreenSize size : testing::CheckedSizes()) {
      EXPECT_TRUE(testing::Fits(model.View(size), size));
      std::string first = testing::Rows(model.View(size)).at(0);
      EXPECT_TRUE(first.starts_with(c.title)) << first;
      EXPECT_TRUE(first.ends_with("Progress: 94%")) << first;
    }
    // Compared word by word, because the place where the sentence wraps depends on the width.
    EXPECT_THAT(Words(Plain(model)),
                HasSubstr("Ondra depends on Tarrow, a Ostrand orchestration tool, which is not "
                          "currently installed on your local machine. Would you like to install "
                          "Tarrow automatically now as part of the KX " +
                          c.word +
                          " process? [*] Yes, install Tarrow automatically. [ ] No, I will "
                          "resume my KX installation after I manually download and install "
                          "Tarrow."));
    // Here the line breaks do matter: a blank line before the rows, and each row on one line at
    // 100 columns.
    EXPECT_THAT(Plain(model), HasSubstr(" process?\n\n[*] Yes, install Tarrow automatically.\n[ ] "
                                        "No, I will resume my KX installation after I manually "
                                        "download and install Tarrow.\n"));
    EXPECT_THAT(Plain(model), HasSubstr("CTRL+H"));

    // Each key works on its own copy of the model, so the second key also starts with the help
    // closed.
    for (const char* key : {"ctrl+h", "h"}) {
      Model help = model;
      EXPECT_TRUE(Outcome(Press(help, {key})).empty());
      std::string page = Plain(help);
      EXPECT_TRUE(page.starts_with(c.title + " - Help")) << page;
      EXPECT_THAT(Words(page), HasSubstr(c.helpLine));
      // x has no meaning of its own on this screen; it stands for an arbitrary key that closes the
      // help page.
      Press(help, {"x"});
      EXPECT_THAT(Plain(help), Not(HasSubstr(" - Help")));
    }
  }
}

TEST(InstallTarrowQuestion, InstallingNowMovesOnWithoutACheck) {
  FakeCheck check;
  Model model = NewModel("install", check.Check());
  EXPECT_EQ(Outcome(Press(model, {"enter"})), Outcomes{"next"});
  // The cursor wraps: down twice is the first row again.
  EXPECT_EQ(Outcome(Press(model, {"down", "down", "enter"})), Outcomes{"next"});
  // The same model is used three times and each round ends on the first row, so two steps up over
  // two rows also lead back to it.
  EXPECT_EQ(Outcome(Press(model, {"up", "up", "enter"})), Outcomes{"next"});
  EXPECT_EQ(*check.calls, 0);
}

TEST(InstallTarrowQuestion, InstallingByHandChecksTheToolAgain) {
  struct Case {
    const char* name;
    TarrowFound found;
    Outcomes outcome;
    std::string warning;  // empty: none
  };
  // An empty version is how the check says that no tool was found. A version together with false
  // means a tool that is present but too old.
  const Case cases[] = {
      {"supported now", {"3.17.0", true}, {"next"}, ""},
      {"too old",
       {"3.16.0", false},
       {},
       std::string(kNotSupportedStart) + "3.16.0 is not "
                                         "supported.\nPlease install a supported version of "
                                         "Tarrow before continuing."},
      {"missing", {"", false}, {}, kNotInstalledLine},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeCheck check{c.found};
    Checked checked = ChooseByHand(NewModel("install", check.Check()));
    EXPECT_EQ(*check.calls, 1);
    EXPECT_EQ(checked.outcome, c.outcome);
    EXPECT_FALSE(checked.model.checking);
    std::string view = Plain(checked.model);
    if (c.warning.empty()) {
      // Both warnings begin with these words, so their absence rules out either one.
      EXPECT_THAT(view, Not(HasSubstr("- Tarrow")));
    } else {
      // The full stop ends the text of the last row; the warning follows after one blank line.
      EXPECT_THAT(view, HasSubstr(".\n\n" + c.warning)) << view;
      for (ScreenSize size : testing::CheckedSizes()) {
        EXPECT_TRUE(testing::Fits(checked.model.View(size), size));
      }
    }
    // Installing now after all clears the warning.
    Model model = checked.model;
    // The cursor still stands on the second row after the check, so one step up reaches the
    // automatic choice.
    EXPECT_EQ(Outcome(Press(model, {"up", "enter"})), Outcomes{"next"});
    EXPECT_THAT(Plain(model), Not(HasSubstr("- Tarrow")));
  }
}

TEST(InstallTarrowQuestion, AVersionIsShownCleanAndShort) {
  // The version carries a clear-screen sequence, a set-title sequence and a hundred digits, as a
  // tool with odd output might print them.
  FakeCheck check{{"3.16.0\x1b[2J\x1b]0;x\x07" + std::string(100, '9'), false}};
  std::string view = ChooseByHand(NewModel("install", check.Check())).model.View({100, 30});
  std::string plain = tui::style::StripAnsi(view);
  EXPECT_EQ(plain.find('\x1b'), std::string::npos);
  EXPECT_EQ(plain.find('\x07'), std::string::npos);
  // The escape and bell bytes are gone but the printable rest of each sequence remains. StripAnsi
  // would have removed a whole sequence, so the screen must drop the control bytes before it
  // builds the view.
  EXPECT_THAT(plain, HasSubstr(std::string(kNotSupportedStart) + "3.16.0[2J]0;x"));
  // The hundred nines must be cut short: not even 60 may stand in a row.
  EXPECT_THAT(plain, Not(HasSubstr(std::string(60, '9'))));
}

TEST(InstallTarrowQuestion, OneCheckAtATime) {
  FakeCheck check;
  Model model = NewModel("install", check.Check());
  // The check runs, but its answer is not given to Update, so the model still counts as checking.
  // The second enter below must therefore return nothing and leave the count at one.
  EXPECT_EQ(RunCmd(Press(model, {"down", "enter"})).size(), 1u);
  EXPECT_TRUE(Outcome(Press(model, {"enter"})).empty());
  EXPECT_EQ(*check.calls, 1);
}

TEST(InstallTarrowQuestion, OtherKeys) {
  Model model = NewModel("upgrade", FakeCheck{}.Check());
  // Read from the model instead of assumed, so the test holds whichever way the help starts.
  const bool fullHelp = model.screen.chrome.help.ShowAll();
  // The full-help flag is saved at once, the way back saves nothing.
  auto toggled = RunCmd(Press(model, {"ctrl+k"}));
  ASSERT_EQ(testing::Describe(toggled), Outcomes{"save:toggled_controls_state"});
  // The saved value is the flag after the toggle, not the one before it.
  EXPECT_EQ(
      *DataAs<bool>(std::any_cast<const SaveDataMsg&>(toggled[0]).Values, "toggled_controls_state"),
      !fullHelp);
  EXPECT_EQ(Outcome(Press(model, {"ctrl+b"})), Outcomes{"prev"});
  // Leaving saves the help flag first and then asks for the warning.
  EXPECT_EQ(Outcome(Press(model, {"ctrl+e"})),
            (Outcomes{"save:toggled_controls_state", "warning"}));
  // A stored flag that arrives with the data sets the help display directly.
  model = model.Update(ReceiveDataMsg{{{"toggled_controls_state", true}}}).first;
  EXPECT_TRUE(model.screen.chrome.help.ShowAll());
}

// The real check, against the tool simulator.
class InstallTarrowQuestionWithTool : public testing_support::SimulatorEnv {};

// NewModel gets no check here and uses its own. The variable sets the version the simulated tool
// reports, so 3.16.0 has to be refused and 3.17.0 accepted.
TEST_F(InstallTarrowQuestionWithTool, TheRealCheckAsksTheInstalledTool) {
  platform::SetEnv("TARROW_SIM_VERSION", "3.16.0", true);
  Checked tooOld = ChooseByHand(NewModel("install"));
  EXPECT_THAT(Plain(tooOld.model), HasSubstr(std::string(kNotSupportedStart) + "3.16.0 is not"));
  EXPECT_TRUE(tooOld.outcome.empty());

  platform::SetEnv("TARROW_SIM_VERSION", "3.17.0", true);
  EXPECT_EQ(ChooseByHand(NewModel("install")).outcome, Outcomes{"next"});

  // With the search path pointing at an empty folder there is no tool to run, which must read as
  // not installed and not as an unsupported version.
  std::filesystem::create_directories(dir_ / "empty");
  UsePath((dir_ / "empty").string());
  EXPECT_THAT(Plain(ChooseByHand(NewModel("install")).model), HasSubstr(kNotInstalledLine));
}

}  // namespace
}  // namespace ondra::wizard::screens::installTarrow
