// The confirmation before the conversion: the summary of what it changes,
// and the word the user must type.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "convert_support.h"
#include "wizard/components/kx/screens/upgrade/confirmConvert/confirmConvert.h"

namespace ondra::wizard::screens::upgrade {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using namespace convert_testing;

// These pieces are joined and compared with the summary as whole strings, so every blank, bullet
// and line break in them counts.
constexpr const char* kPrimaryPart =
    "Certificate modifications\n"
    "Certificates on your primary server will get these additional certificate extensions.\n"
    " • Role: ostrand/server\n"
    " • Availability group: A\n"
    "Certificates for these infrastructure components in your installation will get the "
    "additional certificate extensions shown:\n";
// "\xC2\xA0" is a no-break space in UTF-8. The blank after it also ends the hex escape; a letter
// such as "a" directly behind it would be read as another hex digit.
constexpr const char* kNodeGroupsPart =
    "Additional node groups:\n"
    "The following Ostrand classes will be applied to define and create node groups in the KX "
    "console.\n"
    "• corvane::setup::node_manager_yaml: Creates a YAML file defining the primary host.\n"
    "• corvane::setup::node_manager: Sets up node groups for servers, PostgreSQL hosts,\n"
    "\xC2\xA0 and compiler hosts, specifying addresses and relationships.\n"
    "• corvane::setup::convert_node_manager: Additional class included for setup related\n"
    "\xC2\xA0 to node group conversion.\n\n"
    "Node groups are conditionally created based on the KX version. If your KX version is "
    "2019.7.0 or newer, node groups are created using Ostrand code. If your KX version is older "
    "than 2019.7.0, you receive a message indicating that node groups cannot be created or "
    "updated until the corvane::upgrade plan is run.\n\n";
// Both groups are expected as soon as there is a compiler host, even a single one without disaster
// recovery.
constexpr const char* kCompilersPart =
    "Compiler hosts in Group A:\n"
    " • Authentication role: kx_compiler\n"
    " • Availability group: A\n"
    "Compiler hosts in Group B:\n"
    " • Authentication role: kx_compiler\n"
    " • Availability group: B\n\n";
// This heading comes once, when there are compilers, disaster recovery or both. The paragraphs for
// disaster recovery and for the modulus follow it in that order.
constexpr const char* kGrouping = "Compiler availability grouping:\n";
constexpr const char* kDisasterRecovery =
    "Because your installation includes disaster recovery, your compiler hosts will be divided "
    "into availability groups A and B.\n\n";
// Expected only when there are compiler hosts. It closes the summary and has no line break at its
// end.
constexpr const char* kModulus =
    "The availability groups for your compilers are determined either on the basis of facts "
    "gathered from your existing configuration or, if no facts are present, by distributing your "
    "compilers evenly based on a modulus of 2 calculation.";
constexpr const char* kReplicaPart =
    "Primary server replica:\n • Role: ostrand/server\n • Availability group: B\n";
constexpr const char* kDatabasePart =
    "Primary PostgreSQL:\n • Role: ostrand/ostranddb-database\n • Availability group: A\n";
// The blank between the colon and the line break belongs to the expected text.
constexpr const char* kDatabaseReplicaPart =
    "PostgreSQL replica (database server replica): \n • Role: ostrand/ostranddb-database\n"
    " • Availability group: B\n";
constexpr const char* kRefused =
    "- You must type CONVERT and press ENTER to proceed with the conversion.";

// Works on its own copy of the store, so a base store can be reused for several cases. The value
// sits in a std::any, where the exact type matters: a flag must go in as bool and the hosts as a
// vector of std::string.
DataStore With(DataStore data, const std::string& key, std::any value) {
  data[key] = std::move(value);
  return data;
}

TEST(ConvertChangesSummary, HoldsThePartsOfTheHostsTheInstallationHas) {
  struct Case {
    const char* name;
    DataStore data;
    std::string summary;
  };
  // A std::string rather than a pointer, because two const char* can't be joined with "+".
  const std::string primary = kPrimaryPart;
  // Missing entries count as absent: an empty store gives the same summary as one with just the
  // primary, and disaster recovery set to false gives the same as leaving it out.
  const std::vector<Case> cases = {
      {"OnlyPrimary", OnlyPrimary(), primary + kNodeGroupsPart},
      {"NothingStored", {}, primary + kNodeGroupsPart},
      {"Compilers",
       With(OnlyPrimary(), "compiler_hosts", std::vector<std::string>{"c1.example.com"}),
       primary + kCompilersPart + kNodeGroupsPart + kGrouping + kModulus},
      {"DisasterRecoveryWithoutCompilers", With(OnlyPrimary(), "disaster_recovery_enabled", true),
       primary + kNodeGroupsPart + kGrouping + kDisasterRecovery},
      {"DisasterRecoveryOff", With(OnlyPrimary(), "disaster_recovery_enabled", false),
       primary + kNodeGroupsPart},
      {"EverythingWithDisasterRecovery", With(AllHosts(), "disaster_recovery_enabled", true),
       primary + kReplicaPart + kDatabasePart + kDatabaseReplicaPart + kCompilersPart +
           kNodeGroupsPart + kGrouping + kDisasterRecovery + kModulus},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(confirmConvert::ChangesSummary(c.data), c.summary);
  }
  // The two continuation lines start with a no-break space and a blank.
  std::string summary = confirmConvert::ChangesSummary(OnlyPrimary());
  EXPECT_THAT(summary, HasSubstr("\n\xC2\xA0 and compiler hosts,"));
  EXPECT_THAT(summary, HasSubstr("\n\xC2\xA0 to node group conversion."));
}

// Builds a model that has already received its stored data, which is the starting point of most
// tests here. Receiving the data must not cause a command.
confirmConvert::Model Received(ScreenSize size, DataStore data = AllHosts()) {
  data["currentStep"] = 4;
  data["totalSteps"] = 9;
  data["toggled_controls_state"] = true;
  auto [model, cmd] = confirmConvert::NewModel().Update(ReceiveDataMsg{data}, size);
  EXPECT_FALSE(cmd);
  return model;
}

// Keys for the screen laid out at a size.
tui::Cmd PressAt(confirmConvert::Model& model, const std::vector<std::string>& keys,
                 ScreenSize size) {
  // Only the command of the last key is returned; those of earlier keys are dropped without being
  // run. A test that cares about a command must therefore put its key last.
  tui::Cmd cmd;
  for (const auto& name : keys) {
    auto [next, out] = model.Update(Key(name), size);
    // Update returns a new model, which replaces the caller's, so state such as focus and typed
    // text carries over to the next key.
    model = next;
    cmd = out;
  }
  return cmd;
}

void TypeAt(confirmConvert::Model& model, const std::string& text, ScreenSize size) {
  // Sends one key per byte, so the text has to be ASCII.
  for (char c : text) PressAt(model, {std::string(1, c)}, size);
}

TEST(ConvertConfirm, ShowsTheSummaryInABoxAboveTheField) {
  // Init asks for all its stored entries in one request, in this order, and then starts the
  // cursor's blinking.
  EXPECT_EQ(Outcome(confirmConvert::NewModel().Init()),
            (std::vector<std::string>{"get:toggled_controls_state,currentStep,totalSteps,"
                                      "disaster_recovery_enabled,compiler_hosts,replica_host,"
                                      "primary_postgresql_host,replica_postgresql_host",
                                      "blink"}));
  for (ScreenSize size : {ScreenSize{80, 24}, ScreenSize{100, 30}}) {
    SCOPED_TRACE(size.width);
    confirmConvert::Model model = Received(size);
    // The screen opens with the keys going to the summary; the field gets them after TAB.
    EXPECT_FALSE(model.confirmText.Focused());
    std::string view = model.View(size);
    ExpectFills(view, size);
    EXPECT_TRUE(TitleRow(view).starts_with("Upgrade - Installation conversion required"));
    // Step 4 of 9 is 44.4 percent, shown without the fraction.
    EXPECT_TRUE(TitleRow(view).ends_with("Progress: 44%"));
    std::string plain = Plain(view);
    EXPECT_THAT(plain, HasSubstr("WARNING: The conversion process automatically modifies"));
    EXPECT_THAT(plain, HasSubstr("│Certificate modifications"));
    EXPECT_THAT(plain, HasSubstr("When you have reviewed the summary of changes, press TAB.\n\n"
                                 "To run the conversion, type CONVERT and press ENTER.\n"));
    // The refusal must not appear before the user has tried to confirm.
    EXPECT_THAT(plain, Not(HasSubstr(kRefused)));
    EXPECT_THAT(plain, HasSubstr("CTRL+B: back"));
    // This screen has no help page, so the key for it isn't offered. The control key test checks
    // that pressing it does nothing either.
    EXPECT_THAT(plain, Not(HasSubstr("CTRL+H")));
    // Refused, the error line still leaves the screen within the terminal.
    PressAt(model, {"enter"}, size);
    view = model.View(size);
    ExpectFills(view, size);
    EXPECT_THAT(Plain(view), HasSubstr(kRefused));
  }
  // Nothing of the summary is cut by the box: every word of a long line
  // is there once the box is scrolled to it.
  ScreenSize tall{80, 60};
  // At 60 rows the box is high enough to show these lines without scrolling.
  std::string plain = Plain(Received(tall).View(tall));
  EXPECT_THAT(plain, HasSubstr("will get the"));
  EXPECT_THAT(plain, HasSubstr("│\xC2\xA0 and compiler hosts, specifying addresses"));
}

TEST(ConvertConfirm, OnlyTheExactWordMovesOn) {
  const ScreenSize size{100, 30};
  struct Case {
    const char* typed;
    bool accepted;
  };
  // The comparison ignores neither case nor blanks around the word, and an empty field is refused
  // like any other wrong text.
  for (const Case& c : std::vector<Case>{{"convert", false},
                                         {"CONVERT ", false},
                                         {" CONVERT", false},
                                         {"", false},
                                         {"CONVERT", true}}) {
    SCOPED_TRACE(std::string("typed '") + c.typed + "'");
    confirmConvert::Model model = Received(size);
    // Moves the focus to the field first; without it the letters would go to the summary and the
    // field would stay empty.
    PressAt(model, {"tab"}, size);
    TypeAt(model, c.typed, size);
    auto outcome = Outcome(PressAt(model, {"enter"}, size));
    EXPECT_EQ(model.validation.confirmComplete, c.accepted);
    EXPECT_EQ(model.confirmText.Value(), c.typed);  // a refused text is kept
    if (c.accepted) {
      // The state of the help display is saved before the wizard moves on.
      EXPECT_EQ(outcome, (std::vector<std::string>{"save:toggled_controls_state", "next"}));
      EXPECT_THAT(Plain(model.View(size)), Not(HasSubstr(kRefused)));
    } else {
      // A refusal gives no command, so nothing is saved and the screen stays.
      EXPECT_EQ(outcome, std::vector<std::string>{});
      EXPECT_THAT(Plain(model.View(size)), HasSubstr(kRefused));
    }
  }
}

TEST(ConvertConfirm, TabMovesBetweenTheSummaryAndTheField) {
  const ScreenSize size{80, 24};
  confirmConvert::Model model = Received(size);
  // Without focus the keys scroll the summary and type nothing.
  PressAt(model, {"down", "down", "j"}, size);
  // "down", "down" and "j" scroll one row each, which makes 3.
  EXPECT_EQ(model.Box(size).YOffset(), 3);
  EXPECT_EQ(model.confirmText.Value(), "");
  // "enter" without focus checks the text as it is: empty, refused.
  EXPECT_EQ(Outcome(PressAt(model, {"enter"}, size)), std::vector<std::string>{});
  EXPECT_FALSE(model.validation.confirmComplete);

  // Focus starts the cursor's blinking (not run here: it is a timer).
  EXPECT_TRUE(PressAt(model, {"tab"}, size));
  EXPECT_TRUE(model.confirmText.Focused());
  TypeAt(model, "CONVERj", size);
  // The "j" that scrolled before is now text. Backspace takes it away, "down" leaves the field
  // unchanged, and "T" completes "CONVER" to the word.
  PressAt(model, {"backspace", "down", "T"}, size);
  EXPECT_EQ(model.confirmText.Value(), "CONVERT");
  EXPECT_EQ(model.Box(size).YOffset(), 3);  // typing scrolled nothing

  // Leaving the field needs no command, unlike entering it, which starts the blinking.
  EXPECT_EQ(Outcome(PressAt(model, {"tab"}, size)), std::vector<std::string>{});
  EXPECT_FALSE(model.confirmText.Focused());
  PressAt(model, {"up"}, size);
  // One row up from 3: the scroll position was kept while the field had the focus.
  EXPECT_EQ(model.Box(size).YOffset(), 2);
  // The text typed before still counts.
  EXPECT_EQ(Outcome(PressAt(model, {"enter"}, size)),
            (std::vector<std::string>{"save:toggled_controls_state", "next"}));
  EXPECT_TRUE(model.validation.confirmComplete);
}

TEST(ConvertConfirm, ControlKeys) {
  const ScreenSize size{100, 30};
  struct Case {
    const char* name;
    // Whether TAB is pressed first, so that the keys arrive while the field has the focus.
    bool focused;
    std::vector<std::string> keys;
    std::vector<std::string> outcome;
  };
  const std::vector<Case> cases = {
      {"Back", false, {"ctrl+b"}, {"save:toggled_controls_state", "prev"}},
      {"BackFromTheField", true, {"ctrl+b"}, {"save:toggled_controls_state", "prev"}},
      {"Exit", false, {"ctrl+e"}, {"save:toggled_controls_state", "warning"}},
      {"FullHelpIsSavedAtOnce", false, {"ctrl+k"}, {"save:toggled_controls_state"}},
      {"NoHelpPage", false, {"ctrl+h"}, {}},
      {"NoHelpPageInTheField", true, {"ctrl+h"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    confirmConvert::Model model = Received(size);
    if (c.focused) PressAt(model, {"tab"}, size);
    EXPECT_EQ(Outcome(PressAt(model, c.keys, size)), c.outcome);
    EXPECT_EQ(model.confirmText.Value(), "");
    // Control keys neither type into the field nor move the focus, whichever side had it.
    EXPECT_EQ(model.confirmText.Focused(), c.focused);
  }
  confirmConvert::Model model = Received(size);
  PressAt(model, {"ctrl+k"}, size);
  // The stored state was true, so one press turns the full help off. A model that ignored the
  // stored value would end up the other way round if it started with the full help off.
  EXPECT_FALSE(model.chrome.help.ShowAll());
  // A change of the terminal's size asks for the screen to be cleared.
  EXPECT_EQ(Outcome(model.Update(tui::WindowSizeMsg{80, 24}, size).second),
            std::vector<std::string>{"clear"});
}

}  // namespace
}  // namespace ondra::wizard::screens::upgrade
