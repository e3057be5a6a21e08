// The review's CTRL+T: the check of the answers on a page of its own, which
// any key leaves; the review then goes on as before.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/install_roads.h"
#include "e2e/terminal.h"
#include "e2e/walk.h"
#include "unit/wizard_e2e/road_fixture.h"

namespace ondra::e2e {
namespace {

class ReviewCheck : public WizardRoad {
 protected:
  // On the review: the help bar names the key; the page comes with the
  // result of every group, and a key brings the review back.
  static void CheckAndReturn(Terminal& t, const std::string& review, const std::string& closing) {
    ASSERT_NE(t.Screen().find("CTRL+T: check"), std::string::npos) << t.Screen();
    t.SendKey("ctrl+t");
    ASSERT_TRUE(t.WaitForText(review + " - Check")) << t.Screen();
    ASSERT_TRUE(t.WaitForText(" ok, ", 15s)) << t.Screen();
    const std::string page = t.Screen();
    for (const char* part : {"This machine", "Answers", "kx.example.com (primary server)",
                             "  ok       required keys: all present", "Press any key to return"}) {
      EXPECT_NE(page.find(part), std::string::npos) << part << "\n" << page;
    }
    t.SendKey("a");
    ASSERT_TRUE(t.WaitForText(closing)) << t.Screen();
    EXPECT_EQ(t.Screen().find(" - Check"), std::string::npos) << t.Screen();
  }
};

TEST_F(ReviewCheck, InstallReviewAt80x24) {
  Terminal& t = Start("success", 80, 24);
  std::vector<Visit> road = roads::TrialRoad();
  road.back().actions.clear();
  Walk(t, road);
  CheckAndReturn(t, "Install - Review and install", "Press ENTER to run the installation.");
  t.SendKey("enter");
  Walk(t, {roads::Success()});
  EXPECT_EQ(PlanRuns("corvane::install").size(), 1u);
}

TEST_F(ReviewCheck, UpgradeReview) {
  Terminal& t = Start(
      "success", 100, 30,
      {{"TARROW_SIM_INFRA_VALUE",
        R"({"kx_version":"2023.8.8","primary_host":"kx.example.com","convert_required":false})"}});
  Walk(t, {{"Welcome to Ostrand Installation Manager", 0, "", {"down", "enter"}},
           {"Upgrade - Primary server", 11, "Enter the hostname", {"=kx.example.com", "enter"}},
           {"Upgrade - SSH credentials", 22, "Is SSH authentication", {"down", "enter"}},
           {"Upgrade - Current installation information", 56, "retrieved successfully", {"enter"}},
           {"Upgrade - Version", 67, "2025.8.0", {"enter"}},
           {"Upgrade - Upgrade method", 78, "direct upgrade", {"down", "enter"}},
           {"Upgrade - Review and upgrade", 89, "Press ENTER to run the upgrade", {}}});
  CheckAndReturn(t, "Upgrade - Review and upgrade", "Press ENTER to run the upgrade.");
  Leave(t);
}

}  // namespace
}  // namespace ondra::e2e
