// The screens an upgrade run ends on: success (with the host key warning
// page and the final screen), failure, and the retry it offers.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "unit/engine/fake_screen.h"
#include "upgrade_run_support.h"
#include "wizard/components/kx/screens/finalScreen/finalScreen.h"
#include "wizard/components/kx/screens/installRetry/installRetry.h"
#include "wizard/components/kx/screens/upgrade/fennikWarning/fennikWarning.h"
#include "wizard/components/kx/screens/upgrade/upgradeFail/upgradeFail.h"
#include "wizard/components/kx/screens/upgrade/upgradeSuccess/upgradeSuccess.h"
#include "wizard/components/kx/workflows/workflows.h"
#include "wizard/mainModel.h"

namespace ondra::wizard::screens::upgrade {
namespace {

using run_testing::Flat;
using run_testing::Key;
using run_testing::Outcome;
using run_testing::PushedScreen;
using run_testing::Rows;
using ::testing::HasSubstr;
using ::testing::Not;
using Texts = std::vector<std::string>;

constexpr const char* kLogPath = "/work/ondra.log";
constexpr const char* kParamsPath = "/work/data/success_upgrade_20260122_105230.json";
// Written as one line without breaks; the tests compare it with the flattened view, because the
// page wraps it.
constexpr const char* kHostKeyParagraph =
    "Press CTRL+W to review important information about configuring Git host key verification, "
    "which is now a requirement if you use KX code management tools.";

// The paths and the host stay fixed, so what differs between two of these pages comes from the
// installed and target releases.
upgradeSuccess::Model Success(const std::string& installed, const std::string& target) {
  return upgradeSuccess::NewModel(kLogPath, kParamsPath, "kx-primary.example", installed, target);
}

// A pair of releases and whether moving from the first to the second brings up the host key
// paragraph.
struct ReleasesCase {
  const char* name;
  const char* installed;
  const char* target;
  bool warns;
};
void PrintTo(const ReleasesCase& c, std::ostream* os) { *os << c.name; }

class UpgradeRunSuccessWarning : public ::testing::TestWithParam<ReleasesCase> {};

// The comparison works in both directions: the paragraph must be there when the row warns and
// absent when it does not.
TEST_P(UpgradeRunSuccessWarning, ShowsTheParagraphOnlyAcrossTheHostKeyRelease) {
  const ReleasesCase& c = GetParam();
  upgradeSuccess::Model model = Success(c.installed, c.target);
  const std::string view = model.View(ScreenSize{100, 30});
  EXPECT_EQ(Flat(view).find(kHostKeyParagraph) != std::string::npos, c.warns) << view;
  // The footer has to change together with the paragraph, so the key is not advertised on a page
  // that does not explain it.
  EXPECT_EQ(Rows(view).back(), c.warns ? "ENTER: continue | CTRL+W: Warning" : "ENTER: continue");
  // The page is there whether or not the paragraph points to it.
  EXPECT_NE(PushedScreen(model.Update(Key("ctrl+w")).second).As<fennikWarning::Model>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    UpgradeRun, UpgradeRunSuccessWarning,
    ::testing::Values(ReleasesCase{"FromLongTermSupport2021", "2021.7.9", "2025.8.0", true},
                      ReleasesCase{"From2023Point8", "2023.8.8", "2025.8.0", false},
                      ReleasesCase{"OntoTheHostKeyRelease", "2023.3.9", "2023.4.0", true},
                      ReleasesCase{"FromTheHostKeyRelease", "2023.4.0", "2025.8.0", false},
                      ReleasesCase{"BothBefore", "2021.7.9", "2023.3.0", false},
                      ReleasesCase{"FromAPreReleaseOfIt", "2023.4.0-rc1", "2023.4.0", true},
                      ReleasesCase{"InstalledUnreadable", "unknown", "2025.8.0", false},
                      ReleasesCase{"InstalledEmpty", "", "2025.8.0", false},
                      ReleasesCase{"TargetUnreadable", "2021.7.9", "latest", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UpgradeRunSuccess, NamesTheConsoleTheLogAndTheRecordInOrder) {
  upgradeSuccess::Model model = Success("2023.8.8", "2025.8.0");
  EXPECT_FALSE(model.Init());
  const std::string view = model.View(ScreenSize{100, 30});
  const std::string plain = tui::style::StripAnsi(view);
  const std::string title = Rows(view).front();
  EXPECT_TRUE(title.starts_with("Upgrade - Review and upgrade")) << title;
  EXPECT_TRUE(title.ends_with("Progress: 100%")) << title;
  // The break before "here:" belongs to the view drawn at 100 by 30; drawing at another width may
  // move it.
  const Texts inOrder = {"✅ You successfully upgraded Kolvex!\n\n",
                         "You can now access the KX console at https://kx-primary.example\n\n",
                         std::string("The upgrade log file is located here: ") + kLogPath + "\n\n",
                         "The JSON file containing the parameters used for this upgrade is "
                         "located \nhere: " +
                             std::string(kParamsPath) + "\n\n",
                         "Remember to create regular backups of your installation.\n\n"};
  // Each search starts where the previous text ended, so a paragraph that is present but out of
  // order fails too.
  std::size_t at = 0;
  for (const auto& text : inOrder) {
    std::size_t found = plain.find(text, at);
    // Has to stop the test: adding the text's length to npos would wrap around and spoil the next
    // start position.
    ASSERT_NE(found, std::string::npos) << text << "\nin\n" << plain;
    at = found + text.size();
  }
  for (const ScreenSize& size : run_testing::CheckedSizes()) {
    // One release from before the host key requirement and one from after it, so the page is
    // fitted both with the extra paragraph and without it.
    for (const char* installed : {"2021.7.9", "2023.8.8"}) {
      EXPECT_TRUE(run_testing::Fits(Success(installed, "2025.8.0").View(size), size));
    }
  }
}

TEST(UpgradeRunSuccess, EnterOpensTheFinalScreenAndOtherMessagesDoNothing) {
  upgradeSuccess::Model model = Success("2021.7.9", "2025.8.0");
  // Kept in a variable because screen below points into it.
  tui::Model final = PushedScreen(model.Update(Key("enter")).second);
  const auto* screen = final.As<finalScreen::Model>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->titleText, "Upgrade - Review and upgrade");
  // These keys must yield no command here, although ctrl+e and ctrl+r do something on the failure
  // page.
  for (const char* key : {"esc", "ctrl+b", "ctrl+e", "ctrl+r", "down", "a"}) {
    EXPECT_FALSE(model.Update(Key(key)).second) << key;
  }
  EXPECT_FALSE(model.Update(tui::WindowSizeMsg{80, 24}).second);
}

TEST(UpgradeRunWarningPage, ShowsTheFourParagraphsAndReturnsOnEsc) {
  fennikWarning::Model page = fennikWarning::NewModel();
  // The page asks for its values itself, and the answer comes back as the ReceiveDataMsg below.
  EXPECT_EQ(Outcome(page.Init()),
            (Texts{"get:toggled_controls_state,totalSteps,currentStep", "clear"}));
  // One step count arrives as an integer and the other as a double; both must read "9", without a
  // decimal part.
  auto [received, cmd] = page.Update(
      ReceiveDataMsg{{{"totalSteps", 9}, {"currentStep", 9.0}, {"toggled_controls_state", true}}});
  EXPECT_EQ(Outcome(cmd), Texts{"clear"});
  EXPECT_EQ(received.StepNumber, "9");
  EXPECT_EQ(received.TotalSteps, "9");

  for (const ScreenSize& size : run_testing::CheckedSizes()) {
    // Update returns a new model and leaves received as it was, so each size starts from the same
    // page.
    auto [sized, clear] = received.Update(tui::WindowSizeMsg{size.width, size.height});
    EXPECT_EQ(Outcome(clear), Texts{"clear"});
    const std::string view = sized.View(size);
    EXPECT_TRUE(run_testing::Fits(view, size));
    // No progress: the title is the word alone.
    EXPECT_EQ(Rows(view).front(), "WARNING" + std::string(size.width - 7, ' '));
    EXPECT_EQ(Rows(view).back(), "ENTER/CTRL+B/ESC: return");
    // The paragraphs wrap at different places for each size, so the text is compared as words,
    // apart from its line breaks.
    const std::string words = run_testing::Words(view);
    for (const char* text :
         {"SSH host key verification is required for KX code management tools",
          "kolvex::profile::master::fennik_known_hosts", "an array of hashes containing",
          "cannot work until the fennik_known_hosts parameter is defined",
          "Detailed information about how to enable fennik host key verification for KX code "
          "management tools is included the KX documentation."}) {
      EXPECT_THAT(words, HasSubstr(text)) << size.width;
    }
  }
  // Keys every terminal delivers leave it too.
  for (const char* key : {"esc", "enter", "ctrl+b"}) {
    EXPECT_EQ(Outcome(received.Update(Key(key)).second), Texts{"prev"}) << key;
  }
  // Ctrl+w opens this page from the success screen but must not open it a second time from here.
  for (const char* key : {"ctrl+e", "ctrl+w", "q"}) {
    EXPECT_FALSE(received.Update(Key(key)).second) << key;
  }
}

// The middle log line carries colour codes and a tab, as raw runner output may, to see what the
// page makes of them. The size goes to the constructor, so a test should draw at the size it
// passed here.
upgradeFail::Model Failure(ScreenSize size = {100, 30}) {
  return upgradeFail::Model(
      {"Starting: plan corvane::upgrade", "\x1b[1;31mError: \x1b[0mCould not reach\tthe primary",
       "Failed: plan corvane::upgrade"},
      kLogPath, "/work/data/fail_upgrade_20260122_105230.json", "9", "9", "", size);
}

TEST(UpgradeRunFailure, ShowsTheLogWhereItIsAndHowToRetry) {
  for (const ScreenSize& size : run_testing::CheckedSizes()) {
    const std::string view = Failure(size).View(size);
    EXPECT_TRUE(run_testing::Fits(view, size));
    const std::string title = Rows(view).front();
    EXPECT_TRUE(title.starts_with("Upgrade - Review and upgrade")) << title;
    EXPECT_TRUE(title.ends_with("Progress: Interrupted")) << title;
    const std::string plain = tui::style::StripAnsi(view);
    EXPECT_THAT(plain, HasSubstr("❌ Your upgrade is incomplete.\n"));
    // The tab disappears without leaving a space: "reach\tthe" is drawn as "reachthe".
    EXPECT_THAT(plain, HasSubstr("Error: Could not reachthe primary"));
    // The hint wraps differently at each size and is therefore checked in the flattened text,
    // while the paths below are checked with their line breaks.
    const std::string flat = Flat(view);
    EXPECT_THAT(flat, HasSubstr("View the details of the upgrade log to understand what went "
                                "wrong. To retry upgrading, press CTRL+R."));
    EXPECT_THAT(plain, HasSubstr(std::string("The log file is located here: \n") + kLogPath));
    EXPECT_THAT(plain, HasSubstr("The parameters used for this upgrade can be found here: \n"
                                 "/work/data/fail_upgrade_20260122_105230.json\n"));
    EXPECT_THAT(plain, HasSubstr("CTRL+R: retry"));
    EXPECT_THAT(plain, Not(HasSubstr("CTRL+H")));
  }
}

// Each key is pressed on the same unchanged model, since only the command half of Update's result
// is used; the order of the checks does not matter.
TEST(UpgradeRunFailure, KeysRetryExitToggleOrScroll) {
  upgradeFail::Model model = Failure();
  EXPECT_EQ(Outcome(model.Init()), (Texts{"clear", "get:toggled_controls_state"}));
  tui::Model retry = PushedScreen(model.Update(Key("ctrl+r")).second);
  const auto* screen = retry.As<installRetry::Model>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->path, "upgrade");
  EXPECT_EQ(Outcome(model.Update(Key("ctrl+e")).second), Texts{"warning"});
  // Saves the same key that Init asks for, so the choice is kept in the wizard's data and not just
  // in this page.
  EXPECT_EQ(Outcome(model.Update(Key("ctrl+k")).second), Texts{"save:toggled_controls_state"});
  // Scrolling changes the returned model alone and yields no command.
  EXPECT_FALSE(model.Update(Key("pgup")).second);
  EXPECT_EQ(Outcome(model.Update(tui::WindowSizeMsg{80, 24}).second), Texts{"clear"});
}

// The retry as the wizard runs it: an upgrade workflow of stand-in screens
// whose run step has failed, the failure screen over it.
class UpgradeRunRetry : public ::testing::Test {
 protected:
  // A step's name is optional and stays empty if left out. FailedRun names one step, "version" for
  // the release screen, and that is where the second retry choice lands.
  Step MakeStep(std::string name, std::string stepName = {}) {
    Step step;
    step.Screen = wizard::testing::FakeScreen{std::move(name), journal_};
    step.Name = std::move(stepName);
    return step;
  }

  // Brings the wizard to the open retry page: choose the workflow, store the answers, walk to the
  // run step, open the failure page and press ctrl+r. The order matters, since the moves need a
  // workflow and ctrl+r needs the failure page on top.
  mainModel FailedRun() {
    StageList stages{workflows::MakeStage({MakeStep("primary"), MakeStep("discovery"),
                                           MakeStep("release", "version"), MakeStep("summary"),
                                           MakeStep("run")})};
    workflows::Registry registry{
        {workflows::kUpgrade, workflows::MakeWorkflow(workflows::kUpgrade, std::move(stages))}};
    // Captures this to reach journal_, and the factories below copy the lambda, so the model must
    // not outlive the fixture.
    auto screen = [this](const char* name) {
      return tui::Model(wizard::testing::FakeScreen{name, journal_});
    };
    ScreenFactories factories{[=] { return screen("installationType"); },
                              [=](std::vector<std::string>) { return screen("exitWarning"); },
                              [=] { return screen("sessionList"); }};
    mainModel model(factories, registry,
                    {{"config", std::map<std::string, std::string>{{"OndraLog", "ondra.log"}}}});
    wizard::testing::Deliver(model, SetWorkflowMsg{workflows::kUpgrade});
    // Two answers and one display setting: the first retry choice must drop the answers and keep
    // the setting.
    wizard::testing::Deliver(model, SaveDataMsg{{{"primary_host", std::string("p.example")},
                                                 {"upgrade_version", std::string("2025.8.0")},
                                                 {"toggled_controls_state", true}}});
    // Four moves lead from the first of the five steps to the last: primary, discovery, release,
    // summary, run.
    for (int i = 0; i < 4; ++i) wizard::testing::Deliver(model, NextScreenMsg{});
    wizard::testing::Deliver(model, GotoSubscreenMsg{Failure()});
    wizard::testing::Deliver(model, Key("ctrl+r"));
    // An EXPECT because the ASSERT macros return without a value, which a function that returns a
    // model does not allow.
    EXPECT_NE(model.ActiveScreen().As<installRetry::Model>(), nullptr);
    return model;
  }

  static std::string Shown(const mainModel& model) { return model.View(); }

  std::shared_ptr<wizard::testing::Journal> journal_ = std::make_shared<wizard::testing::Journal>();
};

// The first choice is already selected, so enter alone takes it. Both pages above the workflow
// close and the answers are gone, but the configuration and the controls setting remain.
TEST_F(UpgradeRunRetry, TheFirstChoiceStartsAfreshAtTheFirstScreen) {
  mainModel model = FailedRun();
  wizard::testing::Deliver(model, Key("enter"));
  EXPECT_TRUE(model.Subscreens().empty());
  EXPECT_EQ(Shown(model), "primary");
  EXPECT_EQ(model.Data().count("primary_host"), 0u);
  EXPECT_EQ(model.Data().count("upgrade_version"), 0u);
  EXPECT_EQ(model.Data().count("config"), 1u);
  EXPECT_EQ(model.Data().count("toggled_controls_state"), 1u);
}

// One step down selects the second choice, which closes the same pages but keeps the answers.
TEST_F(UpgradeRunRetry, TheSecondChoiceReturnsToTheReleaseWithEveryAnswer) {
  mainModel model = FailedRun();
  wizard::testing::Deliver(model, Key("down"));
  wizard::testing::Deliver(model, Key("enter"));
  EXPECT_TRUE(model.Subscreens().empty());
  EXPECT_EQ(Shown(model), "release");
  // Steps count from 1: primary is 1, discovery 2 and release 3.
  EXPECT_EQ(model.CurrentStepNumber(), 3);
  const auto* primary = DataAs<std::string>(model.Data(), "primary_host");
  const auto* target = DataAs<std::string>(model.Data(), "upgrade_version");
  ASSERT_TRUE(primary && target);
  EXPECT_EQ(*primary, "p.example");
  EXPECT_EQ(*target, "2025.8.0");
}

}  // namespace
}  // namespace ondra::wizard::screens::upgrade
