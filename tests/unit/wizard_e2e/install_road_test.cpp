// The installation road walked through the running wizard, against the tool
// simulator: every screen a road passes is checked by its title, its step's
// share of the progress and a text of its own, and what reached the tool is
// checked afterwards.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/install_roads.h"
#include "e2e/terminal.h"
#include "e2e/walk.h"
#include "support/process_alive.h"
#include "unit/wizard_e2e/road_fixture.h"

namespace ondra::e2e {
namespace {

class InstallRoad : public WizardRoad {};

using roads::NoAltNames;
using roads::Primary;
using roads::Review;
using roads::TrialRoad;

const Visit kWelcomeInstall = roads::WelcomeInstall();
const Visit kSuccess = roads::Success();
const Visit kVersion{"Install - Version", 39, "[*] 2025.8.0", {"enter"}};
const Visit kDirect{"Install - Installation method", 44, "air-gapped install.", {"down", "enter"}};
const Visit kNoSsh{"Install - SSH credentials", 50, "Is SSH authentication", {"down", "enter"}};

TEST_F(InstallRoad, TryOutToTheFinalScreen) {
  Terminal& t = Start("success");
  Walk(t, TrialRoad());
  Walk(t, {kSuccess});
  fs::path record = RunRecord("success_install_");
  ASSERT_FALSE(record.empty());
  EXPECT_NE(t.Screen().find("https://kx.example.com"), std::string::npos) << t.Screen();
  auto runs = PlanRuns("corvane::install");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(ParamsOf(runs[0]),
            R"({"console_password":"PW","download_mode":"direct","primary_host":"kx.example.com",)"
            R"("version":"2025.8.0"})");
  EXPECT_EQ(runs[0].find("--user"), std::string::npos);
  // The file keeps what the text leaves out, and the same console password.
  std::string saved = ReadFile(record);
  EXPECT_NE(saved.find("\t\"is_trial\": true"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\t\"managed_node_count\": \"10\""), std::string::npos) << saved;
  t.SendKey("enter");
  ASSERT_TRUE(t.WaitForText("Press CTRL+E to exit")) << t.Screen();
  t.SendKey("ctrl+e");
  auto status = t.WaitForExit(10s);
  ASSERT_TRUE(status.has_value()) << t.Screen();
  EXPECT_EQ(status->code, 0);
}

// The release note's colour is chosen for the terminal's background.
TEST_F(InstallRoad, ColoursFollowTheBackground) {
  const struct {
    const char* colorFgBg;
    const char* noteColour;
  } backgrounds[] = {{"15;0", "214"}, {"0;15", "130"}};
  for (const auto& background : backgrounds) {
    SCOPED_TRACE(background.colorFgBg);
    Terminal& t = Start("success", 100, 30, {{"COLORFGBG", background.colorFgBg}});
    Walk(t, {kWelcomeInstall,
             {"Install - Installation type", 6, "What is your goal", {"enter"}},
             {"Install - Trial installation requirements", 33, "Press ENTER", {"enter"}},
             {"Install - Version", 39, "Note: KX version 2021.7.9", {}}});
    int row = 0;
    while (row < 30 && t.Line(row).rfind("Note: KX version", 0) != 0) ++row;
    ASSERT_LT(row, 30) << t.Screen();
    EXPECT_EQ(t.CellAt(row, 0).foreground, background.noteColour) << t.Screen();
    Leave(t);
  }
}

// Production for more than 20,000 nodes with every optional step: the
// compiler calculation, SSH key browsing, replicas and compiler hosts.
TEST_F(InstallRoad, EveryStepOfALargeInstallation) {
  Terminal& t = Start("success");
  Walk(t,
       {
           kWelcomeInstall,
           {"Install - Installation type", 6, "What is your goal", {"down", "enter"}},
           {"Install - Managing nodes", 11, "How many nodes", {"down", "down", "enter"}},
           {"Install - Disaster recovery", 17, "disaster recovery", {"enter"}},
           {"Install - Compilers", 22, "do you know how many", {"down", "enter"}},
           {"Install - Compilers",
            28,
            "Number of CPU cores",
            {"=50000", "down", "=4", "down", "=30", "enter"}},
           {"Install - Summary of infrastructure requirements", 33, "89 compilers", {"enter"}},
           {"Install - Version", 39, "[*] 2025.8.0", {"enter"}},
           {"Install - Installation method", 44, "[*] Yes, I require", {"enter"}},
           {"Install - SSH credentials", 50, "Is SSH authentication", {"enter"}},
           {"Install - SSH credentials", 50, "Enter your SSH username", {"=deploy", "enter"}},
           {"Install - SSH credentials", 50, "Select an option", {"down", "enter"}},
           {"Install - SSH credentials", 50, "Select the SSH key file", {"enter"}},
           {"Install - SSH credentials", 50, "id_ed25519", {"enter"}},
           Primary("primary.example.com"),
           {"Install - Primary server",
            61,
            "DNS alt names",
            {"=kx.example.com", "enter", "=console.example.com", "ctrl+n"}},
           {"Install - Primary server replica", 67, "replica", {"=replica.example.com", "enter"}},
           {"Install - Database", 72, "database server:", {"=db.example.com", "enter"}},
           {"Install - Database", 78, "database server replica", {"=dbr.example.com", "enter"}},
           {"Install - Compiler hosts",
            83,
            "89 compilers would be sufficient",
            {"=c1.example.com", "enter", "=c2.example.com", "ctrl+n"}},
           Review("Compilers: c1.example.com, c2.example.com"),
           kSuccess,
       });
  auto runs = PlanRuns("corvane::install");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(
      ParamsOf(runs[0]),
      R"({"compiler_hosts":["c1.example.com","c2.example.com"],"console_password":"PW",)"
      R"("dns_alt_names":["kx.example.com","console.example.com"],"download_mode":"tarrowhost",)"
      R"("primary_host":"primary.example.com","primary_postgresql_host":"db.example.com",)"
      R"("replica_host":"replica.example.com","replica_postgresql_host":"dbr.example.com",)"
      R"("version":"2025.8.0"})");
  const std::string key = (dir_ / "home" / ".ssh" / "id_ed25519").string();
  EXPECT_NE(runs[0].find(R"("--user","deploy","--private-key",")" + key + "\""), std::string::npos)
      << runs[0];
}

// Fewer than 2,000 nodes skips the compilers and the database; the SSH
// password reaches the tool after "--password" and nowhere else.
TEST_F(InstallRoad, SmallProductionWithAPassword) {
  Terminal& t = Start("success", 80, 24);
  Walk(t, {
              kWelcomeInstall,
              {"Install - Installation type", 6, "What is your goal", {"down", "enter"}},
              {"Install - Managing nodes", 11, "How many nodes", {"enter"}},
              {"Install - Disaster recovery", 17, "disaster recovery", {"down", "enter"}},
              {"Install - Summary of infrastructure requirements",
               33,
               "Total = 1 KX infrastructure node",
               {"enter"}},
              kVersion,
              kDirect,
              {"Install - SSH credentials", 50, "Is SSH authentication", {"enter"}},
              {"Install - SSH credentials", 50, "Enter your SSH username", {"=admin", "enter"}},
              {"Install - SSH credentials",
               50,
               "Select an option",
               {std::string("=") + kSshPassword, "enter"}},
              Primary("kx.example.com"),
              NoAltNames(),
              Review("SSH username: admin"),
              kSuccess,
          });
  auto runs = PlanRuns("corvane::install");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_NE(runs[0].find(std::string(R"("--user","admin","--password",")") + kSshPassword + "\""),
            std::string::npos)
      << runs[0];
  EXPECT_EQ(runs[0].find("--private-key"), std::string::npos);
  std::string saved = ReadFile(RunRecord("success_install_"));
  EXPECT_NE(saved.find("\t\"managed_node_count\": \"1999\""), std::string::npos) << saved;
  t.SendKey("enter");
  ASSERT_TRUE(t.WaitForText("Press CTRL+E to exit")) << t.Screen();
  t.SendKey("ctrl+e");
  ASSERT_TRUE(t.WaitForExit(10s).has_value());
  ExpectPasswordNowhere(t);
}

// Back from the review to the goal, then forward again on the stored
// answers alone: every screen comes back with what was chosen.
TEST_F(InstallRoad, BackToTheGoalAndForwardKeepsEveryAnswer) {
  Terminal& t = Start("success");
  const std::vector<Visit> forward = {
      {"Install - Installation type", 6, "[*] I want to start using", {"enter"}},
      {"Install - Managing nodes", 11, "[*] Up to 20,000 nodes", {"enter"}},
      {"Install - Disaster recovery", 17, "[*] Yes, I would like", {"enter"}},
      {"Install - Compilers", 22, "[*] Yes, I can specify", {"enter"}},
      {"Install - Summary of infrastructure requirements", 33, "3 compilers", {"enter"}},
      {"Install - Version", 39, "[*] 2023.8.8", {"enter"}},
      {"Install - Installation method", 44, "[*] No, I can proceed", {"enter"}},
      {"Install - SSH credentials", 50, "[*] No, authentication", {"enter"}},
      {"Install - Primary server", 56, "kx.example.com", {"enter"}},
      {"Install - Primary server", 61, "alt.example.com", {"ctrl+n"}},
      {"Install - Primary server replica", 67, "replica.example.com", {"enter"}},
      {"Install - Compiler hosts", 83, "c1.example.com", {"ctrl+n"}},
  };
  Walk(t,
       {
           kWelcomeInstall,
           {"Install - Installation type", 6, "What is your goal", {"down", "enter"}},
           {"Install - Managing nodes", 11, "How many nodes", {"down", "enter"}},
           {"Install - Disaster recovery", 17, "disaster recovery", {"enter"}},
           {"Install - Compilers", 22, "do you know how many", {"=3", "enter"}},
           {"Install - Summary of infrastructure requirements", 33, "3 compilers", {"enter"}},
           {"Install - Version", 39, "[*] 2025.8.0", {"down", "enter"}},
           kDirect,
           kNoSsh,
           Primary("kx.example.com"),
           {"Install - Primary server", 61, "DNS alt names", {"=alt.example.com", "ctrl+n"}},
           {"Install - Primary server replica", 67, "replica", {"=replica.example.com", "enter"}},
           {"Install - Compiler hosts", 83, "3 compilers", {"=c1.example.com", "ctrl+n"}},
           {"Install - Review and install", 89, "Compiler: c1.example.com", {}},
       });
  // Back through every screen shown, to the goal.
  for (std::size_t i = forward.size(); i-- > 0;) {
    t.SendKey("ctrl+b");
    Walk(t, {{forward[i].title, forward[i].percent, forward[i].marker, {}}});
  }
  Walk(t, forward);
  Walk(t, {Review("Primary server replica: replica.example.com")});
  EXPECT_NE(t.Screen().find("DNS alt names: alt.example.com"), std::string::npos) << t.Screen();
  EXPECT_NE(t.Screen().find("Kolvex version: 2023.8.8"), std::string::npos) << t.Screen();
}

// A failed run, then both ways of retrying.
TEST_F(InstallRoad, FailureAndBothRetries) {
  Terminal& t = Start("fail");
  Walk(t, TrialRoad());
  Walk(t, {{"Install - Review and install", 0, "Your installation is incomplete.", {"ctrl+r"}},
           {"Retry installation", 0, "[*] Yes, I want to start a new", {"down", "enter"}},
           // Second choice: the release screen, every answer kept.
           {"Install - Version", 39, "[*] 2025.8.0", {"enter"}},
           {"Install - Installation method", 44, "[*] No, I can proceed", {"enter"}},
           {"Install - SSH credentials", 50, "[*] No, authentication", {"enter"}},
           {"Install - Primary server", 56, "kx.example.com", {"enter"}},
           NoAltNames(),
           Review("Primary server: kx.example.com"),
           {"Install - Review and install", 0, "Your installation is incomplete.", {"ctrl+r"}},
           {"Retry installation", 0, "Do you want to clear", {"enter"}},
           // First choice: the answers are dropped, the workflow starts over.
           {"Install - Installation type", 6, "[*] I want to try out", {}}});
  EXPECT_EQ(PlanRuns("corvane::install").size(), 2u);
  EXPECT_FALSE(RunRecord("fail_install_").empty());
}

// A long run stopped on its way: "ctrl+c" asks first and "esc" goes on;
// after "enter" the tool is ended, the failed run's record is written and
// the failure page says how the tool ended, with its retry.
TEST_F(InstallRoad, ARunStoppedOnItsWay) {
  Terminal& t = Start("slow", 80, 24, {{"TARROW_SIM_DELAY_MS", "200"}});
  Walk(t, TrialRoad());
  const std::string question = "Stop the installation? The hosts may be left part-installed.";
  ASSERT_TRUE(t.WaitForText("🏁 Finished", 20s)) << t.Screen();
  t.SendKey("ctrl+c");
  ASSERT_TRUE(t.WaitForText(question)) << t.Screen();
  t.SendKey("esc");
  ASSERT_TRUE(t.WaitForText("CTRL+C: stop")) << t.Screen();
  EXPECT_EQ(t.Screen().find(question), std::string::npos) << t.Screen();
  t.SendKey("ctrl+c");
  ASSERT_TRUE(t.WaitForText(question)) << t.Screen();
  t.SendKey("enter");
  ASSERT_TRUE(t.WaitForText("Your installation is incomplete.", 20s)) << t.Screen();
  EXPECT_NE(t.Screen().find("Tarrow was ended by signal 15 (SIGTERM)."), std::string::npos)
      << t.Screen();
  EXPECT_FALSE(RunRecord("fail_install_").empty());
  t.SendKey("ctrl+r");
  ASSERT_TRUE(t.WaitForText("Retry installation")) << t.Screen();
  Leave(t);
}

// A run whose tool has started a helper that holds its output (as a real
// tool's SSH sessions do), ended on its way by the stop the user confirms or
// by a terminate signal to Ondra: the tool and its helper end within a
// deadline, the failed run's record is written, and the wizard never stays
// on "Stopping…": it goes on to the failure page, or, ended by the signal,
// exits with the status that tells it, the terminal restored.
struct RunEndCase {
  const char* name;
  bool bySignal;
};
void PrintTo(const RunEndCase& c, std::ostream* out) { *out << c.name; }

class InstallRunEnded : public WizardRoad, public ::testing::WithParamInterface<RunEndCase> {};

TEST_P(InstallRunEnded, EndsTheToolAndWhatItStarted) {
  const std::string pidsFile = (dir_ / "pids").string();
  Terminal& t = Start("child", 100, 30,
                      {{"TARROW_SIM_DELAY_MS", "200"}, {"TARROW_SIM_CHILD_PIDS", pidsFile}});
  Walk(t, TrialRoad());
  ASSERT_TRUE(t.WaitForText("🏁 Finished", 20s)) << t.Screen();
  const ondra::testing::HelperPids pids = ondra::testing::ReadHelperPids(pidsFile);
  ASSERT_NE(pids.helper, 0);
  if (GetParam().bySignal) {
    t.Terminate();
    auto status = t.WaitForExit(15s);
    ASSERT_TRUE(status.has_value()) << t.Screen();
    EXPECT_TRUE(status->exited()) << "signal " << status->signal;
    EXPECT_EQ(status->code, 143);
    EXPECT_NE(t.Output().find("stopped by signal 15 (SIGTERM)"), std::string::npos);
    EXPECT_TRUE(t.TermiosUnchanged());
  } else {
    t.SendKey("ctrl+c");
    ASSERT_TRUE(t.WaitForText("Stop the installation?")) << t.Screen();
    t.SendKey("enter");
    const bool left = t.WaitForText("Your installation is incomplete.", 15s);
    if (!left) ondra::testing::KillProcess(pids.helper);
    ASSERT_TRUE(left) << t.Screen();
    EXPECT_EQ(t.Screen().find("Stopping the installation"), std::string::npos) << t.Screen();
  }
  EXPECT_FALSE(RunRecord("fail_install_").empty());
  auto allGone = [&] {
    return !ondra::testing::ProcessRunning(pids.tool) &&
           !ondra::testing::ProcessRunning(pids.helper);
  };
  EXPECT_TRUE(t.WaitFor(allGone, 10s));
  EXPECT_FALSE(ondra::testing::ProcessRunning(pids.tool)) << "the tool runs on";
  EXPECT_FALSE(ondra::testing::ProcessRunning(pids.helper)) << "what the tool started runs on";
  ondra::testing::KillProcess(pids.helper);
  ondra::testing::KillProcess(pids.tool);
}

INSTANTIATE_TEST_SUITE_P(Ends, InstallRunEnded,
                         ::testing::Values(RunEndCase{"ByTheConfirmedStop", false},
                                           RunEndCase{"ByATerminateSignal", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Resuming: the last session of a try-out, then a failed run's record.
TEST_F(InstallRoad, ResumesTheLastSessionAndAFailedRunsRecord) {
  {
    Terminal& t = Start("fail");
    Walk(t, TrialRoad());
    Walk(t, {{"Install - Review and install", 0, "Your installation is incomplete.", {}}});
    Leave(t);
  }
  ASSERT_TRUE(fs::exists(dir_ / ".lastsession"));
  fs::path failed = RunRecord("fail_install_");
  ASSERT_FALSE(failed.empty());
  // The session list shows the last session first, then the run records,
  // newest first: the first resume's successful run comes before the
  // failed one. A run record holds the parameters only: the SSH question
  // was not kept.
  const struct {
    std::string entry;
    int downs;
    Visit ssh;
  } resumes[] = {
      {"Last session", 0, {"Install - SSH credentials", 50, "[*] No, authentication", {"enter"}}},
      {failed.stem().string(), 2, kNoSsh},
  };
  for (const auto& [entry, downs, ssh] : resumes) {
    SCOPED_TRACE(entry);
    Terminal& t = Start("success");
    Walk(t, {{"Welcome to Ostrand Installation Manager", 0, "previous session", {"up", "enter"}},
             {"Select a previous session", 0, entry, {}}});
    for (int i = 0; i < downs; ++i) t.SendKey("down");
    ASSERT_TRUE(t.WaitForText("[*] " + entry)) << t.Screen();
    t.SendKey("enter");
    Walk(t, {{"Install - Version", 39, "[*] 2025.8.0", {"enter"}},
             {"Install - Installation method", 44, "[*] No, I can proceed", {"enter"}},
             ssh,
             {"Install - Primary server", 56, "kx.example.com", {"enter"}},
             NoAltNames(),
             Review("Primary server: kx.example.com"),
             {"Install - Review and install", 0, "You successfully installed Kolvex!", {"enter"}}});
    ASSERT_TRUE(t.WaitForText("Press CTRL+E to exit")) << t.Screen();
    t.SendKey("ctrl+e");
    ASSERT_TRUE(t.WaitForExit(10s).has_value()) << t.Screen();
  }
}

}  // namespace
}  // namespace ondra::e2e
