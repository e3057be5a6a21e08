// The two questions of the conversion road: whether to convert (after
// discovery) and whether to go on with the upgrade (after the conversion).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "convert_support.h"
#include "support/case_text.h"
#include "wizard/components/kx/screens/upgrade/continueUpgrade/continueUpgrade.h"
#include "wizard/components/kx/screens/upgrade/conversionRequired/conversionRequired.h"

namespace ondra::wizard::screens::upgrade {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using namespace convert_testing;

// Tests two yes/no screens without a program loop: messages go to Update, and Outcome turns the
// returned command into short words such as "next" or "quit" that can be compared.
// ReceivedQuestion and ReceivedContinue give a model that already holds its data, and the key
// tables start each case from a new one so that cursor and help state cannot leak between cases.
// The host list has a table of its own, as CurrentInfo needs only a DataStore. Views are compared
// as plain text at two terminal sizes.
constexpr const char* kYes =
    "Yes, show me the required changes, so I can decide whether to run the conversion.";
constexpr const char* kNo = "No, I want to exit the upgrade process.";

// One row of the host table: the store handed to CurrentInfo and the exact text expected back,
// line ends included.
struct InfoCase {
  const char* name;
  DataStore data;
  std::string info;
};
// gtest finds this overload by argument type and prints the case's name in a failure, where it
// would otherwise fall back to the raw bytes of the struct.
void PrintTo(const InfoCase& c, std::ostream* os) { *os << c.name; }

class ConvertCurrentInfo : public ::testing::TestWithParam<InfoCase> {};

TEST_P(ConvertCurrentInfo, ListsTheComponentsDiscoveryFound) {
  EXPECT_EQ(conversionRequired::CurrentInfo(GetParam().data), GetParam().info)
      << ondra::testing::CaseText(conversionRequired::CurrentInfo(GetParam().data));
}

// Takes the store by value and returns it, so calls can be nested without changing the one passed
// in. An existing key is replaced: EmptyPrimary turns the host name into an empty string, and
// OtherTypes nests two calls to put a number and a plain string where other types are expected.
DataStore WithEntry(DataStore data, const std::string& key, std::any value) {
  data[key] = std::move(value);
  return data;
}

// The lambda at the end names each test after its case, so case names must be unique and hold only
// characters gtest accepts in a test name, which rules out spaces and dashes.
INSTANTIATE_TEST_SUITE_P(
    Table, ConvertCurrentInfo,
    ::testing::Values(
        InfoCase{"OnlyPrimary", OnlyPrimary(), "Primary server: primary.example.com\n"},
        InfoCase{"AllHosts", AllHosts(),
                 "Primary server: primary.example.com\n"
                 "Primary server replica: replica.example.com\n"
                 "Compilers: c1.example.com, c2.example.com\n"
                 "Database server: db.example.com\n"
                 "Database server replica: dbr.example.com\n"},
        // A primary discovery left unnamed still has its line; no primary
        // text at all has none.
        InfoCase{"EmptyPrimary", WithEntry(OnlyPrimary(), "primary_host", std::string()),
                 "Primary server: \n"},
        InfoCase{"NoPrimary", {}, ""},
        // Values of another type count as absent.
        InfoCase{"OtherTypes",
                 WithEntry(WithEntry(OnlyPrimary(), "replica_host", 7), "compiler_hosts",
                           std::string("c1.example.com")),
                 "Primary server: primary.example.com\n"},
        InfoCase{
            "OneCompiler",
            WithEntry(OnlyPrimary(), "compiler_hosts", std::vector<std::string>{"c1.example.com"}),
            "Primary server: primary.example.com\nCompilers: c1.example.com\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Brings the question to the state the other tests start from: step 4 of 9 and full help on,
// whatever the given store says about them. The "clear" answer is checked here, so each test that
// uses the helper checks it too.
conversionRequired::Model ReceivedQuestion(DataStore data = AllHosts()) {
  data["currentStep"] = 4;
  data["totalSteps"] = 9;
  data["toggled_controls_state"] = true;
  auto [model, cmd] = conversionRequired::NewModel().Update(ReceiveDataMsg{data});
  EXPECT_EQ(Outcome(cmd), std::vector<std::string>{"clear"});
  return model;
}

TEST(ConvertConversionRequired, AsksForTheHostsAndShowsThemAboveTheQuestion) {
  // The requested keys come back as one string, so adding, dropping or reordering a key in Init
  // means changing this text.
  EXPECT_EQ(Outcome(conversionRequired::NewModel().Init()),
            std::vector<std::string>{"get:primary_host,replica_host,compiler_hosts,"
                                     "primary_postgresql_host,replica_postgresql_host,"
                                     "toggled_controls_state,currentStep,totalSteps"});
  conversionRequired::Model model = ReceivedQuestion(OnlyPrimary());
  // The flag comes from the received data, where the helper set it to true.
  EXPECT_TRUE(model.chrome.help.ShowAll());
  for (ScreenSize size : {ScreenSize{80, 24}, ScreenSize{100, 30}}) {
    SCOPED_TRACE(size.width);
    std::string view = model.View(size);
    ExpectFills(view, size);
    EXPECT_TRUE(TitleRow(view).starts_with("Upgrade - Installation conversion required"));
    // 4 of 9 steps is 44.4 percent, shown as 44.
    EXPECT_TRUE(TitleRow(view).ends_with("Progress: 44%")) << TitleRow(view);
    std::string plain = Plain(view);
    EXPECT_THAT(plain, HasSubstr("Current installation details were retrieved successfully.\n\n"
                                 "Your installation includes the following KX infrastructure "
                                 "components:\nPrimary server: primary.example.com\n\n"
                                 "Your current installation is not compatible"));
    // Only the start of the first choice is compared in the loop. With its marker the sentence
    // takes 4 + 81 = 85 characters, too many for one row at 80 columns but not at 100.
    EXPECT_THAT(plain, HasSubstr("Would you like to convert your KX installation?\n\n[*] Yes,"));
    EXPECT_THAT(plain, HasSubstr("[ ] No, I want to exit the upgrade process.\n"));
    EXPECT_THAT(plain, HasSubstr("CTRL+B: back"));
    EXPECT_THAT(plain, HasSubstr("CTRL+H: help"));
  }
  // The wide terminal holds each sentence on one row.
  EXPECT_THAT(Plain(model.View({100, 30})),
              HasSubstr("[*] " + std::string(kYes) + "\n[ ] " + kNo + "\n"));
}

TEST(ConvertConversionRequired, ChoiceKeys) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    std::vector<std::string> outcome;
  };
  // There are two rows and the cursor wraps at both ends, so one arrow press lands on No and two
  // land on Yes. The outcome lists are ordered: the help flag has to be saved before the screen is
  // left.
  const std::vector<Case> cases = {
      {"EnterOnYesSavesAndMovesOn", {"enter"}, {"save:toggled_controls_state", "next"}},
      {"UpWrapsToNoWhichQuits", {"up", "enter"}, {"quit"}},
      {"DownToNoQuits", {"down", "enter"}, {"quit"}},
      {"DownWrapsBackToYes", {"down", "down", "enter"}, {"save:toggled_controls_state", "next"}},
      {"UpDownBackToYes", {"up", "down", "enter"}, {"save:toggled_controls_state", "next"}},
      // Back restarts the upgrade at its credentials, saving nothing.
      {"BackJumpsToTheCredentials", {"ctrl+b"}, {"workflow:kxUpgrade", "goto:sshcredentials"}},
      {"ExitSavesAndWarns", {"ctrl+e"}, {"save:toggled_controls_state", "warning"}},
      {"FullHelpIsNotSaved", {"ctrl+k"}, {}},
      {"OtherKeysDoNothing", {"x"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    conversionRequired::Model model = ReceivedQuestion();
    EXPECT_EQ(Outcome(Press(model, c.keys)), c.outcome);
  }
  conversionRequired::Model model = ReceivedQuestion();
  // The flag arrived as true, so one press turns it off. Nothing is saved yet; the new value
  // travels with the "enter" below.
  Press(model, {"ctrl+k"});
  EXPECT_FALSE(model.chrome.help.ShowAll());
  // The saved flag is the one shown.
  auto saved = RunCmd(Press(model, {"enter"}));
  ASSERT_FALSE(saved.empty());
  const auto* save = tui::MsgAs<SaveDataMsg>(saved.front());
  ASSERT_NE(save, nullptr);
  // any_cast throws when the stored type is not bool, so this checks the type of the saved value
  // as well as the value.
  EXPECT_EQ(std::any_cast<bool>(save->Values.at("toggled_controls_state")), false);
  // A window size changes nothing and asks for nothing.
  auto [resized, cmd] = model.Update(tui::WindowSizeMsg{80, 24});
  EXPECT_FALSE(cmd);
  EXPECT_EQ(resized.View({80, 24}), model.View({80, 24}));
}

TEST(ConvertConversionRequired, TheHelpPageClosesOnAnyMessage) {
  struct Case {
    const char* name;
    tui::Msg msg;
  };
  // The first two keys would act if the page let them through: "down" would move the cursor to 1
  // and "enter" would save and move on.
  const std::vector<Case> cases = {{"Key", tui::Msg(Key("down"))},
                                   {"Enter", tui::Msg(Key("enter"))},
                                   {"WindowSize", tui::Msg(tui::WindowSizeMsg{100, 30})},
                                   {"Other", tui::Msg(NextScreenMsg{})}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    conversionRequired::Model model = ReceivedQuestion();
    Press(model, {"ctrl+h"});
    // Stops the test here if the page did not open, since the checks below would then say nothing
    // about closing it.
    ASSERT_TRUE(model.chrome.helpDisplayed);
    EXPECT_THAT(TitleRow(model.View({100, 30})),
                HasSubstr("Upgrade - Installation conversion required - Help"));
    EXPECT_THAT(Plain(model.View({100, 30})), HasSubstr("Conversion required"));
    auto [next, cmd] = model.Update(c.msg);
    EXPECT_FALSE(next.chrome.helpDisplayed);
    // Closing is all it does: no move, the cursor where it was.
    EXPECT_EQ(Outcome(cmd), std::vector<std::string>{});
    EXPECT_EQ(next.cursor.position, 0);
  }
}

// Step 5 of 9 with full help off. Unlike the conversion question, this screen answers its data
// with no command at all.
continueUpgrade::Model ReceivedContinue() {
  auto [model, cmd] = continueUpgrade::NewModel().Update(
      ReceiveDataMsg{{{"currentStep", 5}, {"totalSteps", 9}, {"toggled_controls_state", false}}});
  EXPECT_FALSE(cmd);
  return model;
}

TEST(ConvertContinueUpgrade, AsksWhetherToGoOnWithTheUpgrade) {
  EXPECT_EQ(Outcome(continueUpgrade::NewModel().Init()),
            std::vector<std::string>{"get:toggled_controls_state,currentStep,totalSteps"});
  continueUpgrade::Model model = ReceivedContinue();
  for (ScreenSize size : {ScreenSize{80, 24}, ScreenSize{100, 30}}) {
    std::string view = model.View(size);
    ExpectFills(view, size);
    EXPECT_TRUE(TitleRow(view).starts_with("Upgrade - Converting installation"));
    // 5 of 9 is 55.6 percent, shown as 56. Together with 44.4 shown as 44 on the other screen,
    // this fixes rounding to the nearest whole number instead of cutting off.
    EXPECT_TRUE(TitleRow(view).ends_with("Progress: 56%")) << TitleRow(view);
    EXPECT_THAT(Plain(view),
                HasSubstr("\nYou successfully converted your installation!\n\nWould you like to "
                          "continue with upgrading KX?\n\n[*] Yes, I want to upgrade now.\n"
                          "[ ] No, I want to exit the upgrade process at this time.\n"));
    // The key line must not offer a way back, in step with the NoWayBack case below, where the key
    // does nothing.
    EXPECT_THAT(Plain(view), Not(HasSubstr("CTRL+B")));
  }
}

TEST(ConvertContinueUpgrade, ChoiceKeys) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    std::vector<std::string> outcome;
  };
  // Saving works the other way round from the conversion question: the help flag is stored at once
  // on "ctrl+k", so neither moving on nor exiting saves it. In the last case the first "enter" is
  // used up by closing the help page and only the second one chooses Yes.
  const std::vector<Case> cases = {
      {"EnterOnYesMovesOnWithoutSaving", {"enter"}, {"next"}},
      {"DownToNoQuits", {"down", "enter"}, {"quit"}},
      {"UpToNoQuits", {"up", "enter"}, {"quit"}},
      {"UpAndDownSwitchBack", {"up", "down", "enter"}, {"next"}},
      {"NoWayBack", {"ctrl+b"}, {}},
      {"ExitWarnsWithoutSaving", {"ctrl+e"}, {"warning"}},
      {"FullHelpIsSaved", {"ctrl+k"}, {"save:toggled_controls_state"}},
      // While the help page shows, a key only closes it.
      {"HelpPageThenEnter", {"ctrl+h", "enter"}, {}},
      {"HelpPageClosedThenEnter", {"ctrl+h", "enter", "enter"}, {"next"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    continueUpgrade::Model model = ReceivedContinue();
    EXPECT_EQ(Outcome(Press(model, c.keys)), c.outcome);
  }
  continueUpgrade::Model model = ReceivedContinue();
  Press(model, {"ctrl+h"});
  EXPECT_THAT(TitleRow(model.View({100, 30})),
              HasSubstr("Upgrade - Converting installation - Help"));
  EXPECT_THAT(Plain(model.View({100, 30})), HasSubstr("Conversion complete"));
}

}  // namespace
}  // namespace ondra::wizard::screens::upgrade
