// The upgrade road walked through the running wizard, against the tool
// simulator: discovery, the conversion road, cannot-upgrade, the run and
// its outcomes, and the jumps back to named steps.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "e2e/terminal.h"
#include "e2e/walk.h"
#include "unit/wizard_e2e/road_fixture.h"

namespace ondra::e2e {
namespace {

class UpgradeRoad : public WizardRoad {};

const Visit kWelcomeUpgrade{"Welcome to Ostrand Installation Manager", 0, "", {"down", "enter"}};
const Visit kPrimary{
    "Upgrade - Primary server", 11, "Enter the hostname", {"=kx.example.com", "enter"}};
const Visit kNoSshUpgrade{
    "Upgrade - SSH credentials", 22, "Is SSH authentication", {"down", "enter"}};
const Visit kCurrent{
    "Upgrade - Current installation information", 56, "retrieved successfully", {"enter"}};
const Visit kVersionUpgrade{"Upgrade - Version", 67, "2025.8.0", {"enter"}};
const Visit kDirectUpgrade{"Upgrade - Upgrade method", 78, "direct upgrade", {"down", "enter"}};
const Visit kReview{
    "Upgrade - Review and upgrade", 89, "Press ENTER to run the upgrade", {"enter"}};
const Visit kSuccessUpgrade{
    "Upgrade - Review and upgrade", 0, "You successfully upgraded Kolvex!", {}};

// What discovery finds: the installed release, and whether it needs the
// conversion first.
std::map<std::string, std::string> Installed(const std::string& release, bool convert = false,
                                             const std::string& hosts = "") {
  return {{"TARROW_SIM_INFRA_VALUE",
           R"({"kx_version":")" + release + R"(","primary_host":"kx.example.com")" + hosts +
               R"(,"convert_required":)" + (convert ? "true" : "false") + "}"}};
}

// Installed before 2023.4.0, upgraded past it: the success screen offers
// the warning page about host keys, which "esc" leaves.
TEST_F(UpgradeRoad, PlainUpgradeToSuccessWithTheWarningPage) {
  Terminal& t = Start("success", 100, 30, Installed("2021.7.9"));
  Walk(t, {kWelcomeUpgrade, kPrimary, kNoSshUpgrade, kCurrent, kVersionUpgrade, kDirectUpgrade,
           kReview, kSuccessUpgrade});
  EXPECT_NE(t.Screen().find("https://kx.example.com"), std::string::npos) << t.Screen();
  EXPECT_NE(t.Screen().find("CTRL+W: Warning"), std::string::npos) << t.Screen();
  auto runs = PlanRuns("corvane::upgrade");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(ParamsOf(runs[0]),
            R"({"download_mode":"direct","primary_host":"kx.example.com","version":"2025.8.0"})");
  EXPECT_FALSE(RunRecord("success_upgrade_").empty());
  t.SendKey("ctrl+w");
  ASSERT_TRUE(t.WaitForText("fennik_known_hosts")) << t.Screen();
  t.SendKey("esc");
  ASSERT_TRUE(t.WaitForText("You successfully upgraded Kolvex!")) << t.Screen();
  t.SendKey("enter");
  ASSERT_TRUE(t.WaitForText("Press CTRL+E to exit")) << t.Screen();
  t.SendKey("ctrl+e");
  auto status = t.WaitForExit(10s);
  ASSERT_TRUE(status.has_value()) << t.Screen();
  EXPECT_EQ(status->code, 0);
}

// A release after 2023.4.0 needs no warning; the SSH password reaches the
// discovery and the upgrade after "--password", and nothing else.
TEST_F(UpgradeRoad, UpgradeWithAPasswordAndNoWarning) {
  Terminal& t = Start("success", 80, 24, Installed("2023.8.8"));
  Walk(t, {kWelcomeUpgrade,
           kPrimary,
           {"Upgrade - SSH credentials", 22, "Is SSH authentication", {"enter"}},
           {"Upgrade - SSH credentials", 22, "Enter your SSH username", {"=admin", "enter"}},
           {"Upgrade - SSH credentials",
            22,
            "Select an option",
            {std::string("=") + kSshPassword, "enter"}},
           kCurrent,
           kVersionUpgrade,
           kDirectUpgrade,
           kReview,
           kSuccessUpgrade});
  EXPECT_EQ(t.Screen().find("CTRL+W"), std::string::npos) << t.Screen();
  for (const char* plan : {"installer::get_infra_summary", "corvane::upgrade"}) {
    auto runs = PlanRuns(plan);
    ASSERT_EQ(runs.size(), 1u) << plan;
    EXPECT_NE(runs[0].find(std::string(R"("--user","admin","--password",")") + kSshPassword),
              std::string::npos)
        << runs[0];
  }
  t.SendKey("enter");
  ASSERT_TRUE(t.WaitForText("Press CTRL+E to exit")) << t.Screen();
  t.SendKey("ctrl+e");
  ASSERT_TRUE(t.WaitForExit(10s).has_value());
  ExpectPasswordNowhere(t);
}

// An installation the module does not manage yet: the question, the
// changes and the confirmation, the conversion run, then on to the release.
TEST_F(UpgradeRoad, ConversionRoadToTheReleaseScreen) {
  Terminal& t =
      Start("success", 100, 30,
            Installed("2023.8.8", true,
                      R"(,"replica_host":"replica.example.com","compilers":["c1.example.com"])"));
  Walk(t, {kWelcomeUpgrade,
           kPrimary,
           kNoSshUpgrade,
           {"Upgrade - Installation conversion required",
            44,
            "Primary server replica: replica.example.com",
            {"enter"}},
           {"Upgrade - Installation conversion required",
            44,
            "type CONVERT",
            {"tab", "=convert", "enter"}},
           {"Upgrade - Installation conversion required",
            44,
            "You must type CONVERT",
            {"backspace", "backspace", "backspace", "backspace", "backspace", "backspace",
             "backspace", "=CONVERT", "enter"}},
           {"Upgrade - Converting installation", 56, "Would you like to continue", {"enter"}},
           kVersionUpgrade});
  auto runs = PlanRuns("corvane::convert");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_NE(ParamsOf(runs[0]).find(R"("primary_host":"kx.example.com")"), std::string::npos)
      << runs[0];
  EXPECT_FALSE(RunRecord("success_convert_").empty());
  Leave(t);
}

// Nothing in the release list is newer than what is installed.
TEST_F(UpgradeRoad, CannotUpgradeShowsItsDetails) {
  Terminal& t = Start("success", 100, 30, Installed("2025.8.0"));
  Walk(t, {kWelcomeUpgrade,
           kPrimary,
           kNoSshUpgrade,
           {"Upgrade - Current installation information - Details",
            0,
            "Unable to proceed with upgrade",
            {"ctrl+d"}},
           {"Upgrade - Current installation information - Details",
            0,
            "Kolvex version: 2025.8.0",
            {"x"}},
           {"Upgrade - Current installation information - Details", 0, "Release Date:", {}}});
  Leave(t);
}

// A failing discovery offers a retry, which starts again at the primary
// server with the name kept; the current installation's "back" jumps to
// the SSH password-or-key step.
TEST_F(UpgradeRoad, DiscoveryFailureRetryAndTheJumpBack) {
  Terminal& t = Start("success", 100, 30,
                      {{"TARROW_SIM_PLAN_SCENARIOS", "installer::get_infra_summary=fail"}});
  Walk(t, {kWelcomeUpgrade,
           kPrimary,
           kNoSshUpgrade,
           {"Upgrade - Current installation information",
            0,
            "It was not possible to fetch the required information",
            {"ctrl+r"}},
           {"Upgrade - Primary server", 11, "kx.example.com", {"enter"}},
           {"Upgrade - SSH credentials", 22, "[*] No, authentication", {"enter"}}});
  // Discovery fails again; the record of each failed run is kept.
  ASSERT_TRUE(t.WaitForText("It was not possible to fetch")) << t.Screen();
  EXPECT_EQ(PlanRuns("installer::get_infra_summary").size(), 2u);
  Leave(t);
}

TEST_F(UpgradeRoad, BackFromTheCurrentInstallationToTheSshStep) {
  Terminal& t = Start("success", 100, 30, Installed("2023.8.8"));
  Walk(t, {kWelcomeUpgrade,
           kPrimary,
           kNoSshUpgrade,
           {"Upgrade - Current installation information", 56, "retrieved successfully", {"ctrl+b"}},
           {"Upgrade - SSH credentials", 22, "Select an option", {}}});
  Leave(t);
}

// A failing upgrade, retried twice: first from the release screen with
// every answer kept, then from the start with the answers cleared.
TEST_F(UpgradeRoad, UpgradeFailureAndBothRetries) {
  Terminal& t = Start(
      "success", 100, 30,
      {{"TARROW_SIM_PLAN_SCENARIOS", "corvane::upgrade=fail"},
       {"TARROW_SIM_INFRA_VALUE", R"({"kx_version":"2023.8.8","primary_host":"kx.example.com"})"}});
  const Visit failed{"Upgrade - Review and upgrade", 0, "Your upgrade is incomplete.", {"ctrl+r"}};
  Walk(t, {kWelcomeUpgrade,
           kPrimary,
           kNoSshUpgrade,
           kCurrent,
           kVersionUpgrade,
           kDirectUpgrade,
           kReview,
           failed,
           {"Retry upgrade", 0, "No, I want to review", {"down", "enter"}},
           kVersionUpgrade,
           kDirectUpgrade,
           kReview,
           failed,
           {"Retry upgrade", 0, "Yes, I want to start a new upgrade setup.", {"enter"}},
           {"Upgrade - Primary server", 11, "Enter the hostname", {}}});
  EXPECT_EQ(t.Screen().find("kx.example.com"), std::string::npos) << t.Screen();
  EXPECT_EQ(PlanRuns("corvane::upgrade").size(), 2u);
  EXPECT_FALSE(RunRecord("fail_upgrade_").empty());
  Leave(t);
}

// An upgrade stopped on its way: the question names the upgrade, and the
// failure page says how the tool ended.
TEST_F(UpgradeRoad, AnUpgradeStoppedOnItsWay) {
  Terminal& t = Start(
      "success", 100, 30,
      {{"TARROW_SIM_PLAN_SCENARIOS", "corvane::upgrade=slow"},
       {"TARROW_SIM_DELAY_MS", "200"},
       {"TARROW_SIM_INFRA_VALUE", R"({"kx_version":"2023.8.8","primary_host":"kx.example.com"})"}});
  Walk(t, {kWelcomeUpgrade, kPrimary, kNoSshUpgrade, kCurrent, kVersionUpgrade, kDirectUpgrade,
           kReview});
  ASSERT_TRUE(t.WaitForText("Upgrading Kolvex")) << t.Screen();
  // The stop key means something once the tool runs: wait for its first line.
  ASSERT_TRUE(t.WaitForText("🏁 Finished", 20s)) << t.Screen();
  t.SendKey("ctrl+c");
  ASSERT_TRUE(t.WaitForText("Stop the upgrade? The hosts may be left part-upgraded."))
      << t.Screen();
  t.SendKey("enter");
  ASSERT_TRUE(t.WaitForText("Your upgrade is incomplete.", 20s)) << t.Screen();
  EXPECT_NE(t.Screen().find("Tarrow was ended by signal 15 (SIGTERM)."), std::string::npos)
      << t.Screen();
  EXPECT_FALSE(RunRecord("fail_upgrade_").empty());
  Leave(t);
}

// A Tarrow too old for Ondra: the offer to install it, its warning when the
// user would rather do it by hand, and a download that cannot reach its
// server ends on the failure screen, whose retry downloads again: the
// failure comes back, and the log file it names holds both attempts.
TEST_F(UpgradeRoad, TarrowTooOldAndItsDownloadFails) {
  Terminal& t = Start(
      "success", 80, 24,
      {{"TARROW_SIM_VERSION", "3.16.0"}, {"ONDRA_TARROW_DOWNLOAD_URL", "http://127.0.0.1:1"}});
  Walk(t, {kWelcomeUpgrade,
           kPrimary,
           kNoSshUpgrade,
           {"Upgrade - Install Ostrand Tarrow", 33, "Yes, install Tarrow", {"down", "enter"}},
           {"Upgrade - Install Ostrand Tarrow", 33, "3.16.0 is not supported", {"up", "enter"}},
           // The failure says why, not only that the connection may be down.
           {"Upgrade - Downloading Tarrow", 0, "connect to 127.0.0.1 port 1", {"ctrl+r"}}});
  auto logged = [&] {
    int failures = 0;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      if (!entry.path().filename().string().starts_with("TarrowInstall_")) continue;
      const std::string text = ReadFile(entry.path());
      for (std::size_t at = text.find("Error downloading tarrow"); at != std::string::npos;
           at = text.find("Error downloading tarrow", at + 1)) {
        ++failures;
      }
    }
    return failures;
  };
  EXPECT_TRUE(t.WaitFor([&] { return logged() == 2; }, 10s)) << logged() << "\n" << t.Screen();
  Walk(t, {{"Upgrade - Downloading Tarrow", 0, "connect to 127.0.0.1 port 1", {}}});
  EXPECT_NE(t.Screen().find("TarrowInstall_"), std::string::npos) << t.Screen();
  EXPECT_EQ(t.Screen().find("Upgrade - Primary server"), std::string::npos) << t.Screen();
  EXPECT_TRUE(PlanRuns("installer::get_infra_summary").empty());
  Leave(t);
}

}  // namespace
}  // namespace ondra::e2e
