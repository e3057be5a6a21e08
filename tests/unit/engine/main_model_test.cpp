/*
 * Drives the main model with messages and checks which screen is shown, which step number is
 * stored and what the data store holds. Deliver passes a message to Update and runs the commands
 * that come back until none are left, so the checks see a settled model. The screens are fakes
 * that log their Init calls and data replies to one shared journal, which lets a test check order
 * across screens. Plain moves through a workflow are table cases; sub-screens, warnings, clearing
 * and saving have tests of their own.
 */
#include "wizard/mainModel.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "fake_screen.h"
#include "wizard/components/kx/workflows/workflows.h"

namespace ondra::wizard::testing {
namespace {

// A null from DataAs reads as false, so a step conditioned on a flag stays hidden until that flag
// is saved as true.
bool Flag(const DataStore& data, const char* key) {
  auto* value = DataAs<bool>(data, key);
  return value && *value;
}

// Stage one: A, B (shown when "showB"), C. Stage two: D, E (excluded),
// F (named "jumpF", shown when "showF").
// Step numbers: A 1, B 2, C 3, D 4, E 4, F 5; total 5.
class MainModelTest : public ::testing::Test {
 protected:
  // Every screen made here shares the fixture's journal, so the events of different screens land
  // in one ordered list.
  FakeScreen Screen(std::string name) { return FakeScreen{std::move(name), journal_}; }

  // Left out, the condition stays empty, and the model treats such a step as shown.
  Step MakeStep(std::string name, Condition condition = {}) {
    Step step;
    step.Screen = Screen(std::move(name));
    step.Condition = std::move(condition);
    return step;
  }

  // Builds new stages on each call. Copies of a workflow share their stages, so a registry kept
  // between models would carry one model's changes into the next.
  workflows::Registry Registry() {
    Step e = MakeStep("E");
    e.ExcludedFromStepCount = true;
    Step f = MakeStep("F", [](const DataStore& d) { return Flag(d, "showF"); });
    f.Name = "jumpF";
    StageList stages{
        workflows::MakeStage({MakeStep("A"),
                              MakeStep("B", [](const DataStore& d) { return Flag(d, "showB"); }),
                              MakeStep("C")}),
        workflows::MakeStage({MakeStep("D"), e, f})};
    // "noSteps" can be looked up by name but its one stage is empty, so it tests a workflow that
    // exists and still cannot be started.
    return {{"test", workflows::MakeWorkflow("test", std::move(stages))},
            {"noSteps", workflows::MakeWorkflow("noSteps", {workflows::MakeStage({})})}};
  }

  // The factories capture the fixture, so a model must not outlive it; the tests keep their models
  // as locals, which end first.
  ScreenFactories Factories() {
    return {[this] { return tui::Model(Screen("installationType")); },
            [this](std::vector<std::string> choices) {
              // Kept so that a test can check which choices the model offers in the exit warning.
              choices_ = choices;
              return tui::Model(Screen("exitWarning"));
            },
            [this] { return tui::Model(Screen("sessionList")); }};
  }

  mainModel NewModel(DataStore data = {}) { return mainModel(Factories(), Registry(), data); }

  static std::string Shown(const mainModel& model) { return model.View(); }
  // Gives -1 when no step number is stored as an int. That differs from 0, which a Move uses for
  // "do not check", so a table can demand that no step was ever set.
  static int CurrentStep(const mainModel& model) {
    auto* step = DataAs<int>(model.Data(), "currentStep");
    return step ? *step : -1;
  }
  static const FakeScreen* Active(const mainModel& model) {
    return model.ActiveScreen().As<FakeScreen>();
  }

  std::shared_ptr<Journal> journal_ = std::make_shared<Journal>();
  std::vector<std::string> choices_;
};

// One message and what must hold once it and its follow-up commands have run.
struct Move {
  tui::Msg msg;
  std::string shown;  // the screen on view afterwards
  int step;           // "currentStep" afterwards; 0 leaves it unchecked
};

tui::Msg Next() { return NextScreenMsg{}; }
tui::Msg Prev() { return PrevScreenMsg{}; }
tui::Msg Select() { return SetWorkflowMsg{"test"}; }
tui::Msg Save(const char* key, bool value) { return SaveDataMsg{{{key, value}}}; }

struct NavigationCase {
  const char* name;
  std::vector<Move> moves;
};
// GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const NavigationCase& c, std::ostream* os) { *os << c.name; }

// Adds only the parameter interface, because MainModelTest already derives from ::testing::Test
// and TestWithParam would bring in that base a second time.
class Navigation : public MainModelTest, public ::testing::WithParamInterface<NavigationCase> {};

TEST_P(Navigation, ShowsTheExpectedScreens) {
  mainModel model = NewModel();
  int i = 0;
  // The moves of a case run on one model, so each starts from the state the last one left. The
  // index in the failure text tells repeated moves apart.
  for (const Move& move : GetParam().moves) {
    Deliver(model, move.msg);
    EXPECT_EQ(Shown(model), move.shown) << "after move " << i;
    if (move.step != 0) {
      EXPECT_EQ(CurrentStep(model), move.step) << "after move " << i;
    }
    ++i;
  }
}

// Step numbers count hidden steps too: with "showB" unset, Next goes from A to C and the number
// from 1 to 3. Going past the end is remembered: in PastTheLastStepStaysAndBackShowsItAgain, a
// second Next on F keeps F on view, the first Prev then shows F again, and the second Prev reaches
// E with number 4. Going back from A shows installationType but leaves the stored number at 1, and
// Next from there returns to A. A jump goes to F although "showF" is unset.
INSTANTIATE_TEST_SUITE_P(
    Moves, Navigation,
    ::testing::Values(
        NavigationCase{"ConditionSkipsForwardAndBack",
                       {{Select(), "A", 1}, {Next(), "C", 3}, {Prev(), "A", 1}}},
        NavigationCase{"ConditionShowsStepOnceSaved",
                       {{Select(), "A", 1}, {Save("showB", true), "A", 1}, {Next(), "B", 2}}},
        NavigationCase{"BackFromFirstStepShowsInstallationType",
                       {{Select(), "A", 1},
                        {Prev(), "installationType", 1},
                        {Prev(), "installationType", 1},
                        {Next(), "A", 1}}},
        NavigationCase{"StageBoundaryForwardAndBack",
                       {{Select(), "A", 0},
                        {Next(), "C", 0},
                        {Next(), "D", 4},
                        {Prev(), "C", 3},
                        {Next(), "D", 4}}},
        NavigationCase{"ExcludedStepCarriesNumberBeforeIt",
                       {{Select(), "A", 0}, {Next(), "C", 0}, {Next(), "D", 4}, {Next(), "E", 4}}},
        NavigationCase{"PastTheLastStepStaysAndBackShowsItAgain",
                       {{Select(), "A", 0},
                        {Save("showF", true), "A", 0},
                        {Next(), "C", 0},
                        {Next(), "D", 0},
                        {Next(), "E", 0},
                        {Next(), "F", 5},
                        {Next(), "F", 5},
                        {Prev(), "F", 5},
                        {Prev(), "E", 4}}},
        NavigationCase{"HiddenLastStepEndsOnTheOneBefore",
                       {{Select(), "A", 0},
                        {Next(), "C", 0},
                        {Next(), "D", 0},
                        {Next(), "E", 4},
                        {Next(), "E", 4},
                        {Prev(), "E", 4},
                        {Prev(), "D", 4}}},
        NavigationCase{"JumpIgnoresConditionAndBackWorksFromThere",
                       {{Select(), "A", 0},
                        {GoToScreenMsg{"jumpF"}, "F", 5},
                        {Prev(), "E", 4},
                        {Prev(), "D", 4},
                        {Prev(), "C", 3}}},
        NavigationCase{"JumpToUnknownNameChangesNothing",
                       {{Select(), "A", 0},
                        {Next(), "C", 3},
                        {GoToScreenMsg{"nope"}, "C", 3},
                        {GoToScreenMsg{""}, "C", 3},
                        {Prev(), "A", 1}}},
        NavigationCase{"SelectingAgainStartsOver",
                       {{Select(), "A", 0},
                        {Next(), "C", 0},
                        {Next(), "D", 4},
                        {Select(), "A", 1},
                        {Next(), "C", 3}}},
        NavigationCase{"UnknownWorkflowStaysOnInstallationType",
                       {{SetWorkflowMsg{""}, "installationType", -1},
                        {SetWorkflowMsg{"missing"}, "installationType", -1},
                        {SetWorkflowMsg{"noSteps"}, "installationType", -1},
                        {Next(), "installationType", -1},
                        {Prev(), "installationType", -1},
                        {GoToScreenMsg{"jumpF"}, "installationType", -1},
                        {Select(), "A", 1}}},
        NavigationCase{"UnknownWorkflowFromAStepReturnsToInstallationType",
                       {{Select(), "A", 0},
                        {Next(), "C", 0},
                        {SetWorkflowMsg{"missing"}, "installationType", 0},
                        {Select(), "A", 1}}}),
    [](const auto& info) { return info.param.name; });

TEST_F(MainModelTest, SelectingStoresTotalAndRunsFirstInit) {
  mainModel model = NewModel();
  journal_->Clear();
  Deliver(model, Select());
  auto* total = DataAs<int>(model.Data(), "totalSteps");
  ASSERT_NE(total, nullptr);
  // A, B, C, D and F count, including B and F, which their conditions hide at this point; E is
  // excluded.
  EXPECT_EQ(*total, 5);
  EXPECT_EQ(model.CurrentStepNumber(), 1);
  // Init returns a data request, and its reply comes back to the same screen because nothing lies
  // on top of it.
  EXPECT_EQ(journal_->events, (std::vector<std::string>{"A init", "A receive"}));
}

TEST_F(MainModelTest, InitRunsNoScreen) {
  mainModel model = NewModel();
  // Drops whatever building the model may have logged, so that the check below covers Init alone.
  journal_->Clear();
  EXPECT_FALSE(model.Init());
  EXPECT_TRUE(journal_->events.empty());
  EXPECT_EQ(Shown(model), "installationType");
}

TEST_F(MainModelTest, UnknownWorkflowKeepsLoadedAnswers) {
  mainModel model = NewModel();
  Deliver(model, GotoSubscreenMsg{Screen("sessionList")});
  // Sets up the state of a loaded session whose workflow name is empty, with the session list
  // still open on top.
  Deliver(model, SaveDataMsg{{{"workflow", std::string()}, {"primary_host", std::string("h")}}});
  // A name that cannot be found closes the sub-screen and falls back to installationType, but must
  // not wipe the answers just loaded.
  Deliver(model, SetWorkflowMsg{""});
  EXPECT_EQ(Shown(model), "installationType");
  EXPECT_TRUE(model.Subscreens().empty());
  auto* host = DataAs<std::string>(model.Data(), "primary_host");
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(*host, "h");
}

TEST_F(MainModelTest, SubscreenBackRunsInitOfScreenBelow) {
  mainModel model = NewModel();
  Deliver(model, Select());
  Deliver(model, GotoSubscreenMsg{Screen("X")});
  Deliver(model, GotoSubscreenMsg{Screen("Y")});
  EXPECT_EQ(Shown(model), "Y");
  // Clearing here leaves only the events of the step back: Y is dropped without a further event,
  // and X runs Init again and so asks for its data anew.
  journal_->Clear();
  Deliver(model, Prev());
  EXPECT_EQ(Shown(model), "X");
  EXPECT_EQ(journal_->events, (std::vector<std::string>{"X init", "X receive"}));
  journal_->Clear();
  Deliver(model, Prev());
  EXPECT_EQ(Shown(model), "A");
  EXPECT_EQ(journal_->events, (std::vector<std::string>{"A init", "A receive"}));
  // Both steps back were spent on closing sub-screens, so the workflow itself has not moved from
  // A.
  EXPECT_EQ(CurrentStep(model), 1);
}

TEST_F(MainModelTest, EmptySubscreenIsNotPushed) {
  mainModel model = NewModel();
  Deliver(model, Select());
  // A default tui::Model holds no screen. Pushed, it would cover A with nothing to show.
  Deliver(model, GotoSubscreenMsg{tui::Model()});
  EXPECT_TRUE(model.Subscreens().empty());
  EXPECT_EQ(Shown(model), "A");
}

TEST_F(MainModelTest, MovesUnderSubscreenChangeTheScreenBelow) {
  mainModel model = NewModel();
  Deliver(model, Select());
  Deliver(model, GotoSubscreenMsg{Screen("X")});
  // The move acts on the workflow under X: A gives way to C, since B is hidden, while X stays on
  // view. It shows only once the sub-screens are closed.
  Deliver(model, Next());
  EXPECT_EQ(Shown(model), "X");
  Deliver(model, ExitSubscreensMsg{});
  EXPECT_EQ(Shown(model), "C");
  EXPECT_TRUE(model.Subscreens().empty());
}

TEST_F(MainModelTest, ReplyReachesTopSubscreenNotTheAsker) {
  mainModel model = NewModel(DataStore{{"toggled_controls_state", true}});
  Deliver(model, Select());
  // A's request is answered only after the sub-screen opened.
  auto [next, cmd] = model.Update(GetDataMsg{{"toggled_controls_state", "absent"}});
  model = std::move(next);
  // X is given no keys, so its Init asks for nothing and the one reply in the journal must come
  // from the earlier request.
  Deliver(model, GotoSubscreenMsg{FakeScreen{"X", journal_, {}}});
  journal_->Clear();
  RunCommand(model, cmd);
  EXPECT_EQ(journal_->events, (std::vector<std::string>{"X receive"}));
  const FakeScreen* top = Active(model);
  ASSERT_NE(top, nullptr);
  // Two keys were asked for but the store holds one of them, so the reply leaves "absent" out
  // instead of sending an empty value for it.
  EXPECT_EQ(top->received.size(), 1u);
  auto* help = DataAs<bool>(top->received, "toggled_controls_state");
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(*help);
}

TEST_F(MainModelTest, ExitWarningTakesTheCurrentScreensReply) {
  mainModel model = NewModel();
  Deliver(model, Select());
  journal_->Clear();
  Deliver(model, GoToWarningScreenMsg{});
  EXPECT_EQ(Shown(model), "exitWarning");
  // The wording and the order of the choices are both fixed by this check.
  EXPECT_EQ(choices_,
            (std::vector<std::string>{"No, I want to stay", "Yes, I want to leave Ondra"}));
  // The warning's own request goes unsent; A's reply reaches the warning.
  EXPECT_EQ(journal_->events,
            (std::vector<std::string>{"exitWarning init", "A init", "exitWarning receive"}));
  // The warning lies on top like a sub-screen, so going back closes it and shows A without moving
  // the workflow.
  Deliver(model, Prev());
  EXPECT_EQ(Shown(model), "A");
}

TEST_F(MainModelTest, ReturnToSessionListStartsOverKeepingWorkflowAndData) {
  mainModel model = NewModel(DataStore{{"sshUser", std::string("root")}});
  Deliver(model, Select());
  Deliver(model, Next());
  Deliver(model, GotoSubscreenMsg{Screen("X")});
  journal_->Clear();
  Deliver(model, ReturnToLoadSessionMsg{});
  EXPECT_EQ(Shown(model), "sessionList");
  // X is gone and the session list is the one sub-screen left, with installationType below it.
  ASSERT_EQ(model.Subscreens().size(), 1u);
  // Two Inits but a single reply: as with the exit warning, one request is run and its answer goes
  // to the screen on top.
  EXPECT_EQ(journal_->events, (std::vector<std::string>{"sessionList init", "installationType init",
                                                        "sessionList receive"}));
  // The workflow stays selected although the steps start over, and the saved answers stay too.
  EXPECT_EQ(model.CurrentWorkflow().WorkflowName, "test");
  EXPECT_NE(DataAs<std::string>(model.Data(), "sshUser"), nullptr);
  Deliver(model, Prev());
  EXPECT_EQ(Shown(model), "installationType");
}

TEST_F(MainModelTest, ClearDataKeepsHelpSettingAndConfig) {
  std::map<std::string, std::string> config{{"ondra_version", "1.2.3"}, {"OndraLog", "w.log"}};
  mainModel model = NewModel(DataStore{
      {"toggled_controls_state", true}, {"config", config}, {"primary_host", std::string("h")}});
  Deliver(model, ClearDataMsg{});
  // Three keys go in and "primary_host" is the one that is dropped.
  EXPECT_EQ(model.Data().size(), 2u);
  auto* help = DataAs<bool>(model.Data(), "toggled_controls_state");
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(*help);
  auto* kept = DataAs<std::map<std::string, std::string>>(model.Data(), "config");
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(*kept, config);
}

TEST_F(MainModelTest, ClearDataKeepsAbsentKeysAsEmptyValues) {
  mainModel model = NewModel(DataStore{{"primary_host", std::string("h")}});
  Deliver(model, ClearDataMsg{});
  // Clearing writes both kept keys even if the store never had them. Code that reads the store
  // afterwards must therefore expect a key that is present but holds no value.
  ASSERT_EQ(model.Data().size(), 2u);
  EXPECT_FALSE(model.Data().at("toggled_controls_state").has_value());
  EXPECT_FALSE(model.Data().at("config").has_value());
}

TEST_F(MainModelTest, SaveReplacesAndKeepsOtherKeys) {
  mainModel model = NewModel(DataStore{{"a", 1}, {"b", std::string("x")}});
  // Saving merges by key and may change the type of a value: "a" goes from the int 1 to text, "b"
  // is left alone and "c" is added.
  Deliver(model, SaveDataMsg{{{"a", std::string("replaced")}, {"c", true}}});
  ASSERT_NE(DataAs<std::string>(model.Data(), "a"), nullptr);
  EXPECT_EQ(*DataAs<std::string>(model.Data(), "a"), "replaced");
  EXPECT_NE(DataAs<std::string>(model.Data(), "b"), nullptr);
  EXPECT_NE(DataAs<bool>(model.Data(), "c"), nullptr);
}

TEST_F(MainModelTest, OwnCommandAndScreenCommandBothRun) {
  FakeScreen screen{"S", journal_, {}};
  // The screen answers a data request with a command of its own, so one message yields two
  // commands: the model's reply and this save.
  screen.onGetData = SaveDataCmd({{"fromScreen", true}});
  mainModel model = NewModel(DataStore{{"asked", 7}});
  Deliver(model, GotoSubscreenMsg{screen});
  journal_->Clear();
  Deliver(model, GetDataMsg{{"asked"}});
  // The reply accounts for the one event, as a save is not logged by the screen; the save shows in
  // the store instead. Losing either command from the batch would fail one of these checks.
  EXPECT_EQ(journal_->events, (std::vector<std::string>{"S receive"}));
  EXPECT_NE(DataAs<int>(Active(model)->received, "asked"), nullptr);
  EXPECT_TRUE(Flag(model.Data(), "fromScreen"));
}

}  // namespace
}  // namespace ondra::wizard::testing
