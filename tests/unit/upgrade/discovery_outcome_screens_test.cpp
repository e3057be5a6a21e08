// The screens a discovery leads to: cannot upgrade, the current
// installation, and the failure.

#include <map>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "discovery_support.h"
#include "support/case_text.h"
#include "wizard/components/kx/screens/upgrade/cantUpgrade/cantUpgrade.h"
#include "wizard/components/kx/screens/upgrade/currentInstall/currentInstall.h"
#include "wizard/components/kx/screens/upgrade/installDetailsFail/installDetailsFail.h"

namespace ondra::wizard::screens::upgrade {
namespace {

namespace dt = discovery_testing;
using ::testing::HasSubstr;
using ::testing::Not;

const std::vector<version::Release> kCarriedReleases = {
    {"2025.8.0", "January 2026", "latest"},
    {"2023.8.8", "August 2024", "long-term support"},
    {"2021.7.9", "July 2022", ""}};

// 2026.1.0 is above the releases in kCarriedReleases, the newest of which is 2025.8.0, so the
// refusal screen has a true case to describe. Replica, compilers and database hosts stay empty;
// tests that need them fill them in.
details Newest(bool convert) {
  details record;
  record.kx_version = "2026.1.0";
  record.primary_host = "kx1.example.com";
  record.convert_required = convert;
  return record;
}

// Feeds the screen the reply to its own data request and keeps the updated model, dropping the
// command. The version inside the config map is what the screen's sentences quote as "Ondra
// 1.4.0", and the help flag starts as false, so a later flip must give true.
cantUpgrade::Model CantUpgradeWithData(details record) {
  cantUpgrade::Model model = cantUpgrade::NewModel(std::move(record), kCarriedReleases);
  return model
      .Update(ReceiveDataMsg{
          {{"toggled_controls_state", false},
           {"config", std::map<std::string, std::string>{{"ondra_version", "1.4.0"}}}}})
      .first;
}

// The start-up command is checked on a model that has had no reply yet; the drawing is checked on
// one that has.
TEST(DiscoveryCantUpgrade, MainPageListsEveryCarriedRelease) {
  cantUpgrade::Model model = cantUpgrade::NewModel(Newest(false), kCarriedReleases);
  EXPECT_EQ(dt::Outcome(model.Init()),
            (std::vector<std::string>{"clear", "get:toggled_controls_state,config"}));
  model = CantUpgradeWithData(Newest(false));
  for (ScreenSize size : dt::CheckedSizes()) {
    std::string view = dt::Plain(model, size);
    EXPECT_TRUE(dt::Fits(model.View(size), size));
    EXPECT_TRUE(view.starts_with("Upgrade - Current installation information - Details")) << view;
    EXPECT_THAT(view, HasSubstr("Progress: Interrupted"));
    // The sentences below can be longer than a row, so they are sought in the flattened text,
    // while short lines with exact breaks are sought in the plain view.
    std::string flat = screens::testing::Flat(model.View(size));
    EXPECT_THAT(flat, HasSubstr("❌ Unable to proceed with upgrade."));
    EXPECT_THAT(flat, HasSubstr("The Kolvex versions available in Ondra 1.4.0 are older than your "
                                "currently installed Kolvex version."));
    EXPECT_THAT(flat, HasSubstr("Available Kolvex Versions in Ondra 1.4.0"));
    for (const auto& release : kCarriedReleases) {
      EXPECT_THAT(view, HasSubstr("- Version: " + release.name +
                                  "\n Release Date: " + release.releaseDate + "\n"));
    }
    // The third field of a release is not drawn: 2023.8.8 carries this label, yet just its version
    // and date may show.
    EXPECT_THAT(view, Not(HasSubstr("long-term support")));
    EXPECT_THAT(flat, HasSubstr("download and run the latest version of Ondra from: "
                                "https://www.ostrand.example/downloads"));
    EXPECT_THAT(view, HasSubstr("To view your current installation details, press CTRL+D.\n"));
    EXPECT_TRUE(view.ends_with("CTRL+E: exit  CTRL+D: details")) << view;
  }
}

// The sentence says how the releases stand to the installed one, and on a
// short terminal the address, the CTRL+D hint and the exit key stay on it.
TEST(DiscoveryCantUpgrade, ComparesTruthfullyAndKeepsItsWayOutOnAShortTerminal) {
  struct Case {
    const char* installed;
    const char* words;
  };
  // The wording depends on the comparison with the newest carried release, 2025.8.0. Against
  // 2026.1.0 the carried ones are older; against an installed 2025.8.0 one of them is equal, so
  // "older" would be false and "not newer" is expected.
  const Case cases[] = {{"2026.1.0", "are older than your currently installed"},
                        {"2025.8.0", "are not newer than your currently installed"}};
  for (const Case& c : cases) {
    details record = Newest(false);
    record.kx_version = c.installed;
    cantUpgrade::Model model = CantUpgradeWithData(record);
    // At 16 rows there is little room, yet the name and date of each release must still be found
    // along with the address and the hint, so a layout change that cuts text off at the bottom
    // fails here first.
    for (ScreenSize size : {ScreenSize{80, 16}, ScreenSize{80, 24}, ScreenSize{100, 30}}) {
      SCOPED_TRACE(std::string(c.installed) + " at " + std::to_string(size.width) + "x" +
                   std::to_string(size.height));
      const std::string view = model.View(size);
      EXPECT_TRUE(dt::Fits(view, size));
      const std::string flat = screens::testing::Flat(view);
      EXPECT_THAT(flat, HasSubstr(c.words));
      EXPECT_THAT(flat, HasSubstr("https://www.ostrand.example/downloads"));
      EXPECT_THAT(flat, HasSubstr("To view your current installation details, press CTRL+D."));
      for (const auto& release : kCarriedReleases) {
        EXPECT_THAT(flat, HasSubstr(release.name));
        EXPECT_THAT(flat, HasSubstr(release.releaseDate));
      }
      EXPECT_TRUE(dt::Plain(model, size).ends_with("CTRL+E: exit  CTRL+D: details"));
    }
  }
}

// Each case lists text that must appear and labels that must not. A host that is empty in the
// record loses its whole line, label included: the bare record shows no "Primary replica", while
// the full one shows the hosts in a fixed order, with compilers joined by a comma and a space.
TEST(DiscoveryCantUpgrade, DetailsPageShowsWhatWasFound) {
  struct Case {
    const char* name;
    details record;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
  };
  details full = Newest(true);
  full.replica_host = "r.example.com";
  full.compilers = {"c1.example.com", "c2.example.com"};
  full.primary_postgresql_host = "db.example.com";
  full.replica_postgresql_host = "db2.example.com";
  const Case cases[] = {
      {"Bare",
       Newest(true),
       {"Kolvex version: 2026.1.0\nConvert required: yes\nPrimary host: kx1.example.com\n"},
       {"Primary replica", "Compilers", "Database host", "Database replica"}},
      {"Managed", Newest(false), {"Convert required: no\n"}, {"Compilers"}},
      {"Full",
       full,
       {"Primary host: kx1.example.com\nPrimary replica: r.example.com\n"
        "Compilers: c1.example.com, c2.example.com\nDatabase host: db.example.com\n"
        "Database replica: db2.example.com\n"},
       {}},
  };
  for (const Case& c : cases) {
    cantUpgrade::Model model = CantUpgradeWithData(c.record);
    // The details are a page of the same model, switched by a flag, so no command has to run
    // before drawing it.
    model = model.Update(dt::Key("ctrl+d")).first;
    EXPECT_TRUE(model.detailsDisplayed) << c.name;
    for (ScreenSize size : dt::CheckedSizes()) {
      std::string view = dt::Plain(model, size);
      EXPECT_TRUE(dt::Fits(model.View(size), size)) << c.name;
      EXPECT_TRUE(view.starts_with("Upgrade - Current installation information - Details"));
      for (const auto& text : c.shown) EXPECT_THAT(view, HasSubstr(text)) << c.name;
      for (const auto& text : c.hidden) EXPECT_THAT(view, Not(HasSubstr(text))) << c.name;
      EXPECT_TRUE(view.ends_with("Press any key to return")) << view;
    }
    // Any key returns, and does nothing else.
    auto [back, cmd] = model.Update(dt::Key("ctrl+e"));
    EXPECT_FALSE(back.detailsDisplayed);
    // On the main page this same key leads to the exit warning. An empty command here shows that
    // the details page takes the key for itself and just closes.
    EXPECT_FALSE(cmd);
  }
}

// On this screen flipping the help flag saves it at once, unlike the two screens tested further
// down, which hold the change until the user leaves.
TEST(DiscoveryCantUpgrade, KeysLeaveOrSaveTheHelpFlagAndNothingElse) {
  cantUpgrade::Model model = CantUpgradeWithData(Newest(false));
  std::string before = model.View({100, 30});
  auto [flipped, cmd] = model.Update(dt::Key("ctrl+k"));
  auto msgs = dt::RunCmd(cmd);
  // An assertion that stops the test, because the next check indexes the first message and reads
  // it as a save.
  ASSERT_EQ(dt::Describe(msgs), std::vector<std::string>{"save:toggled_controls_state"});
  EXPECT_EQ(*DataAs<bool>(tui::MsgAs<SaveDataMsg>(msgs[0])->Values, "toggled_controls_state"),
            true);
  // The flag has no visible effect here; the flip matters just for the value handed to later
  // screens.
  EXPECT_EQ(flipped.View({100, 30}), before);
  // The key goes to the unflipped model, and a lone warning shows that leaving does not save
  // again.
  EXPECT_EQ(dt::Outcome(model.Update(dt::Key("ctrl+e")).second),
            std::vector<std::string>{"warning"});
  for (const char* key : {"enter", "ctrl+b", "ctrl+r", "x"}) {
    auto [same, none] = model.Update(dt::Key(key));
    EXPECT_FALSE(none) << key;
    EXPECT_EQ(same.View({100, 30}), before) << key;
  }
}

// One reply from the data store and the exact summary text it must give. The text is built
// straight from the store, without a model or a terminal size.
struct SummaryCase {
  const char* name;
  DataStore reply;
  std::string expected;
};
void PrintTo(const SummaryCase& c, std::ostream* os) { *os << c.name; }

class DiscoverySummaryText : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(DiscoverySummaryText, ListsWhatThereIs) {
  EXPECT_EQ(currentInstall::SummaryText(GetParam().reply), GetParam().expected);
}

// An empty version still gets its line, while an empty or absent host gets none. A value of an
// unexpected type counts as absent: the number 2023 as current_version yields no version line at
// all, so the last case ends in an empty string.
const SummaryCase kSummaryCases[] = {
    {"VersionAndPrimaryOnly",
     {{"current_version", std::string("2023.8.8")},
      {"primary_host", std::string("kx1.example.com")},
      {"replica_host", std::string()},
      {"compiler_hosts", std::vector<std::string>{}},
      {"primary_postgresql_host", std::string()},
      {"replica_postgresql_host", std::string()}},
     "Currently installed KX version: 2023.8.8\nPrimary server: kx1.example.com\n"},
    {"EmptyVersionStillShown",
     {{"current_version", std::string()}, {"primary_host", std::string("kx1.example.com")}},
     "Currently installed KX version: \nPrimary server: kx1.example.com\n"},
    {"Everything",
     {{"current_version", std::string("2023.8.8")},
      {"primary_host", std::string("kx1.example.com")},
      {"replica_host", std::string("r.example.com")},
      {"compiler_hosts", std::vector<std::string>{"c1.example.com", "c2.example.com"}},
      {"primary_postgresql_host", std::string("db.example.com")},
      {"replica_postgresql_host", std::string("db2.example.com")}},
     "Currently installed KX version: 2023.8.8\nPrimary server: kx1.example.com\n"
     "Primary server replica: r.example.com\nCompilers: c1.example.com, c2.example.com\n"
     "Database server: db.example.com\nDatabase server replica: db2.example.com\n"},
    {"WrongTypesLeftOut",
     {{"current_version", 2023}, {"primary_host", true}, {"replica_host", 1.5}},
     ""},
};

INSTANTIATE_TEST_SUITE_P(Table, DiscoverySummaryText, ::testing::ValuesIn(kSummaryCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Step 6 of 12 is what makes the progress read 50%. The empty replica and the two absent database
// hosts leave their lines out, and the help flag starts as true, so one flip must save false.
currentInstall::Model CurrentWithData() {
  currentInstall::Model model = currentInstall::NewModel();
  return model
      .Update(ReceiveDataMsg{{{"current_version", std::string("2023.8.8")},
                              {"primary_host", std::string("kx1.example.com")},
                              {"replica_host", std::string()},
                              {"compiler_hosts", std::vector<std::string>{"c1.example.com"}},
                              {"toggled_controls_state", true},
                              {"currentStep", 6},
                              {"totalSteps", 12}}})
      .first;
}

// Follows the screen from its request, through the drawn summary, to the messages of its keys. The
// request is compared as one string, so both the set of keys and their order are fixed.
TEST(DiscoveryCurrentInstall, ShowsTheSummaryAndMoves) {
  currentInstall::Model model = currentInstall::NewModel();
  EXPECT_EQ(dt::Outcome(model.Init()),
            (std::vector<std::string>{
                "get:current_version,primary_host,replica_host,compiler_hosts,"
                "primary_postgresql_host,replica_postgresql_host,installation_details,"
                "toggled_controls_state,currentStep,totalSteps"}));
  model = CurrentWithData();
  for (ScreenSize size : dt::CheckedSizes()) {
    std::string view = dt::Plain(model, size);
    EXPECT_TRUE(dt::Fits(model.View(size), size));
    EXPECT_TRUE(view.starts_with("Upgrade - Current installation information")) << view;
    EXPECT_THAT(view, HasSubstr("Progress: 50%"));
    EXPECT_THAT(view, HasSubstr("✅ Current installation details were retrieved successfully.\n"));
    EXPECT_THAT(view, HasSubstr("Currently installed KX version: 2023.8.8"));
    EXPECT_THAT(view, HasSubstr("Compilers: c1.example.com"));
    EXPECT_THAT(view, Not(HasSubstr("Primary server replica")));
    EXPECT_THAT(view, HasSubstr("Press ENTER to proceed to the next step.\n"));
    EXPECT_THAT(view, HasSubstr("CTRL+B: back"));
    // The flag in the reply is true, so the missing CTRL+H belongs to this screen and is not a
    // result of hidden controls.
    EXPECT_THAT(view, Not(HasSubstr("CTRL+H")));
  }
  // "enter" saves the help flag, then moves on.
  auto msgs = dt::RunCmd(model.Update(dt::Key("enter")).second);
  // The save has to come before the move, so the flag is stored by the time the next screen asks
  // for it.
  EXPECT_EQ(dt::Describe(msgs), (std::vector<std::string>{"save:toggled_controls_state", "next"}));
  // "ctrl+b" returns to the SSH access of the upgrade, saving nothing.
  EXPECT_EQ(dt::Outcome(model.Update(dt::Key("ctrl+b")).second),
            (std::vector<std::string>{"workflow:kxUpgrade", "goto:sshcredentials"}));
  EXPECT_EQ(dt::Outcome(model.Update(dt::Key("ctrl+e")).second),
            std::vector<std::string>{"warning"});
  // "ctrl+k" flips the help unsaved; "enter" then saves the flipped flag.
  auto flipped = model.Update(dt::Key("ctrl+k"));
  EXPECT_FALSE(flipped.second);
  auto saved = dt::RunCmd(flipped.first.Update(dt::Key("enter")).second);
  // The reply set the flag to true and one flip turned it to false; saving true here would mean
  // the flip was lost.
  EXPECT_EQ(*DataAs<bool>(tui::MsgAs<SaveDataMsg>(saved[0])->Values, "toggled_controls_state"),
            false);
}

// Forty compiler names joined in one line wrap over far more rows than a terminal of 24 has, so
// the end of the list can be reached only by scrolling.
TEST(DiscoveryCurrentInstall, ALongListScrolls) {
  currentInstall::Model model = currentInstall::NewModel();
  std::vector<std::string> compilers;
  for (int i = 1; i <= 40; ++i) compilers.push_back(fmt::format("compiler{}.example.com", i));
  model = model
              .Update(ReceiveDataMsg{{{"current_version", std::string("2023.8.8")},
                                      {"primary_host", std::string("kx1.example.com")},
                                      {"compiler_hosts", compilers}}})
              .first;
  ScreenSize size{80, 24};
  // The model is told the terminal size before any paging key, and the same size is used for
  // drawing, so scrolling and view agree on the height.
  model = model.Update(tui::WindowSizeMsg{size.width, size.height}).first;
  std::string top = dt::Plain(model, size);
  EXPECT_TRUE(dt::Fits(model.View(size), size));
  EXPECT_THAT(top, HasSubstr("Currently installed KX version"));
  (void)dt::Press(model, {"pgdown", "pgdown", "pgdown"});
  std::string bottom = dt::Plain(model, size);
  // Both checks are needed: the heading gone shows that the text moved, and the last compiler in
  // sight shows that paging reaches the end.
  EXPECT_THAT(bottom, Not(HasSubstr("Currently installed KX version")));
  EXPECT_THAT(bottom, HasSubstr("compiler40.example.com"));
}

// The second log line carries colour codes and a tab on purpose, to show what the screen does to
// raw output before drawing it.
installDetailsFail::Model FailureWithData() {
  std::vector<std::string> log = {"Started: plan installer::get_infra_summary",
                                  "\x1b[31mError:\x1b[0m\tcould not connect: refused"};
  installDetailsFail::Model model = installDetailsFail::NewModel(log, "/tmp/OndraLog.log");
  return model.Update(ReceiveDataMsg{{{"toggled_controls_state", true}}}).first;
}

TEST(DiscoveryFailure, ShowsTheCleanLogAndWhereItIs) {
  installDetailsFail::Model model = FailureWithData();
  for (ScreenSize size : dt::CheckedSizes()) {
    std::string view = dt::Plain(model, size);
    EXPECT_TRUE(dt::Fits(model.View(size), size));
    EXPECT_TRUE(view.starts_with("Upgrade - Current installation information")) << view;
    EXPECT_THAT(view, HasSubstr("Progress: Interrupted"));
    EXPECT_THAT(view, HasSubstr("❌ It was not possible to fetch the required information.\n"));
    // Colour codes and the tab are removed, not replaced by a space, so "Error:" and "could" end
    // up side by side.
    EXPECT_THAT(view, HasSubstr("Error:could not connect: refused"));
    EXPECT_THAT(screens::testing::Flat(model.View(size)),
                HasSubstr("View the details of the upgrade log to understand what went wrong. To "
                          "retry the upgrade, press CTRL+R."));
    EXPECT_THAT(view, HasSubstr("The log file is located here: \n/tmp/OndraLog.log\n"));
    EXPECT_THAT(view, HasSubstr("CTRL+R: retry"));
    EXPECT_THAT(view, Not(HasSubstr("CTRL+H")));
  }
}

// Retry is three messages in a fixed order: the flag is saved, the upgrade workflow is set, and
// then the subscreens are left. Leaving with ctrl+e also saves the flag first, which the
// cannot-upgrade screen does not do.
TEST(DiscoveryFailure, RetryStartsTheUpgradeAgain) {
  installDetailsFail::Model model = FailureWithData();
  EXPECT_EQ(dt::Outcome(installDetailsFail::NewModel({}, "").Init()),
            (std::vector<std::string>{"get:toggled_controls_state,currentStep,totalSteps"}));
  EXPECT_EQ(dt::Outcome(model.Update(dt::Key("ctrl+r")).second),
            (std::vector<std::string>{"save:toggled_controls_state", "workflow:kxUpgrade",
                                      "exit-subscreens"}));
  EXPECT_EQ(dt::Outcome(model.Update(dt::Key("ctrl+e")).second),
            (std::vector<std::string>{"save:toggled_controls_state", "warning"}));
  // "ctrl+k" flips the flag unsaved; the retry saves it.
  auto flipped = model.Update(dt::Key("ctrl+k"));
  EXPECT_FALSE(flipped.second);
  auto msgs = dt::RunCmd(flipped.first.Update(dt::Key("ctrl+r")).second);
  // The flag came in as true, so the retry after one flip must store false.
  EXPECT_EQ(*DataAs<bool>(tui::MsgAs<SaveDataMsg>(msgs[0])->Values, "toggled_controls_state"),
            false);
  // Keys that act on other screens, such as enter and ctrl+b, must give no command here; the ways
  // out are retry and exit.
  for (const char* key : {"enter", "ctrl+b", "up", "x"}) {
    EXPECT_FALSE(model.Update(dt::Key(key)).second) << key;
  }
}

}  // namespace
}  // namespace ondra::wizard::screens::upgrade
