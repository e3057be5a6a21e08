// The review's check page: the answers become the run's parameters, and a
// result too long for the terminal keeps its problems and drops the passed
// checks rather than its counts.

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "screen_fit.h"
#include "tui/style/style.h"
#include "wizard/components/kx/screens/summary/checkPage.h"

namespace ondra::wizard::screens::summary {
namespace {

using preflight::Status;
using ::testing::HasSubstr;
using ::testing::Not;

TEST(SummaryCheckPage, AnswersBecomeTheRunsParameters) {
  DataStore answers = {{"primary_host", std::string("kx.example.com")},
                       {"upgrade_version", std::string("2025.8.0")},
                       {"download_mode", std::string("direct")},
                       {"dns_alt_names", std::vector<std::string>{}},
                       {"sshUser", std::string("deploy")},
                       {"sshKeyPath", std::string("/home/deploy/.ssh/id_ed25519")}};
  auto upgrade = CheckRequest(answers, "upgrade");
  ASSERT_TRUE(upgrade.params.has_value());
  EXPECT_EQ(*upgrade.params,
            R"({"download_mode":"direct","primary_host":"kx.example.com","version":"2025.8.0"})");
  EXPECT_EQ(upgrade.requiredKeys, (std::vector<std::string>{"primary_host", "version"}));
  EXPECT_EQ(upgrade.sshUser, "deploy");
  EXPECT_EQ(upgrade.sshKeyPath, "/home/deploy/.ssh/id_ed25519");
  // An installation takes its release from "version" alone.
  auto install = CheckRequest(answers, "install");
  EXPECT_THAT(*install.params, Not(HasSubstr("version")));
  EXPECT_EQ(install.requiredKeys,
            (std::vector<std::string>{"primary_host", "version", "download_mode"}));
  // The log-in takes the password the run would pass, and the run passes
  // it before the key file.
  EXPECT_TRUE(install.sshPasswordText.empty());
  answers["sshPassword"] = std::string("pw of the run");
  auto withPassword = CheckRequest(answers, "install");
  EXPECT_EQ(withPassword.sshPasswordText, "pw of the run");
  EXPECT_TRUE(withPassword.sshPassword);
}

TEST(SummaryCheckPage, ShortTerminalKeepsTheProblems) {
  tui::style::SetColorProfile(tui::style::Profile::Ascii);
  preflight::Report report;
  for (int i = 0; i < 30; ++i) {
    report.findings.push_back({"This machine", "x", Status::Ok, "passed " + std::to_string(i)});
  }
  report.findings.push_back({"c1.example.com (compiler)", "ssh port", Status::Error,
                             "nothing answers on port 22: Connection refused"});
  CheckPage page;
  page.Start({});
  tui::Cmd ignored;
  ASSERT_TRUE(page.Update(CheckDoneMsg{1, report}, ignored));
  ASSERT_TRUE(page.Shown());

  const std::string tall = page.View("Install - Review and install", {80, 60});
  EXPECT_THAT(tall, HasSubstr("passed 29"));
  EXPECT_THAT(tall, Not(HasSubstr("not listed")));

  const std::string shortView = page.View("Install - Review and install", {80, 24});
  EXPECT_THAT(shortView, HasSubstr("Install - Review and install - Check"));
  EXPECT_THAT(shortView, Not(HasSubstr("passed 0")));
  EXPECT_THAT(shortView, HasSubstr("c1.example.com (compiler)\n  error    nothing answers"));
  EXPECT_THAT(shortView, HasSubstr("30 passed checks not listed"));
  EXPECT_THAT(shortView, HasSubstr("30 ok, 0 warnings, 1 error"));
  EXPECT_THAT(shortView, HasSubstr("Press any key to return"));

  // Any key leaves the page.
  ASSERT_TRUE(page.Update(tui::KeyMsg{"x"}, ignored));
  EXPECT_FALSE(page.Shown());
}

// A result whose every check passed keeps its counts and its last line on
// the screen too: each group's counts stand in for its lines.
TEST(SummaryCheckPage, EverythingPassedStillShowsTheCountsAndTheWayBack) {
  tui::style::SetColorProfile(tui::style::Profile::Ascii);
  preflight::Report report;
  for (const char* group : {"This machine", "Answers", "SSH access", "kx.example.com (primary)",
                            "r.example.com (primary server replica)", "c1.example.com (compiler)",
                            "c2.example.com (compiler)"}) {
    for (int i = 0; i < 4; ++i) {
      report.findings.push_back({group, "x", Status::Ok, "passed " + std::to_string(i)});
    }
  }
  CheckPage page;
  page.Start({});
  tui::Cmd ignored;
  ASSERT_TRUE(page.Update(CheckDoneMsg{1, report}, ignored));
  for (ScreenSize size : {ScreenSize{80, 24}, ScreenSize{100, 30}, ScreenSize{80, 16}}) {
    SCOPED_TRACE(size.height);
    const std::string view = page.View("Install - Review and install", size);
    EXPECT_TRUE(testing::Fits(view, size));
    EXPECT_THAT(view, HasSubstr("28 ok, 0 warnings, 0 errors\n"));
    EXPECT_TRUE(view.ends_with("Press any key to return")) << view;
  }
  const std::string view = page.View("Install - Review and install", {80, 24});
  EXPECT_THAT(view, HasSubstr("This machine: 4 ok\n"));
  EXPECT_THAT(view, HasSubstr("c2.example.com (compiler): 4 ok\n"));
}

// A reason too long for the terminal goes on on an indented line, not past
// the edge.
TEST(SummaryCheckPage, ALongReasonIsWrappedOntoAnIndentedLine) {
  tui::style::SetColorProfile(tui::style::Profile::Ascii);
  preflight::Report report;
  report.findings.push_back(
      {"SSH access", "key file", Status::Error,
       "SSH key file /home/deploy/.ssh/id_ed25519: open to others (mode 0644); SSH refuses it, "
       "run chmod 600"});
  CheckPage page;
  page.Start({});
  tui::Cmd ignored;
  ASSERT_TRUE(page.Update(CheckDoneMsg{1, report}, ignored));
  const ScreenSize size{80, 24};
  const std::string view = page.View("Install - Review and install", size);
  EXPECT_TRUE(testing::Fits(view, size));
  EXPECT_THAT(view, HasSubstr("  error    SSH key file /home/deploy/.ssh/id_ed25519: open to"));
  EXPECT_THAT(view, HasSubstr("\n           "));
  EXPECT_THAT(screens::testing::Flat(view), HasSubstr("SSH refuses it, run chmod 600"));
}

}  // namespace
}  // namespace ondra::wizard::screens::summary
