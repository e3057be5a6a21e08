// The failure pages as the terminal shows them, at the sizes a user meets:
// every page is the kit's one shape, so every case runs over all of them.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "commands.h"
#include "screen_fit.h"
#include "tui/style/style.h"
#include "wizard/components/kx/screens/installFail/installFail.h"
#include "wizard/components/kx/screens/installTarrowFailed/installTarrowFailed.h"
#include "wizard/components/kx/screens/upgrade/convertFail/convertFail.h"
#include "wizard/components/kx/screens/upgrade/installDetailsFail/installDetailsFail.h"
#include "wizard/components/kx/screens/upgrade/upgradeFail/upgradeFail.h"

namespace ondra::wizard::screens {
namespace {

using ::testing::HasSubstr;

constexpr const char* kReason = "Error: the tool ended on signal 15 (Terminated)";
// A reason longer than any box at 80 columns: it wraps there and stands on
// one row at 160.
constexpr const char* kLongReason =
    "Error: could not reach the primary server kx.example.com because the connection was "
    "refused by the remote end while the plan was running";
constexpr const char* kLogPath = "/home/ann/kolvex-install/ondra.log";
constexpr const char* kParamsPath = "/home/ann/kx-install/data/fail_install_20261216_0700.json";

std::vector<std::string> FailedLog(const std::string& reason) {
  std::vector<std::string> log = {"Starting: plan corvane::install"};
  for (int i = 0; i < 60; ++i) log.push_back("Notice: step " + std::to_string(i));
  log.push_back(reason);
  return log;
}

// One page, made at one size with its log, given messages, drawn at
// another size.
struct Page {
  const char* name;
  std::function<std::string(const std::vector<std::string>& log, const std::string& logPath,
                            const std::string& paramsPath, const std::string& recordProblem,
                            ScreenSize made, const std::vector<tui::Msg>& msgs, ScreenSize drawn)>
      draw;
  bool namesParams;
};

template <typename M>
std::string Drawn(M model, const std::vector<tui::Msg>& msgs, ScreenSize drawn) {
  for (const auto& msg : msgs) model = model.Update(msg).first;
  return model.View(drawn);
}

const std::vector<Page>& Pages() {
  static const std::vector<Page> pages = {
      {"installFail",
       [](auto& log, auto& logPath, auto& params, auto& problem, ScreenSize made, auto& msgs,
          ScreenSize drawn) {
         return Drawn(installFail::Model(log, logPath, params, "17", "18", problem, made), msgs,
                      drawn);
       },
       true},
      {"upgradeFail",
       [](auto& log, auto& logPath, auto& params, auto& problem, ScreenSize made, auto& msgs,
          ScreenSize drawn) {
         return Drawn(upgrade::upgradeFail::Model(log, logPath, params, "9", "9", problem, made),
                      msgs, drawn);
       },
       true},
      {"convertFail",
       [](auto& log, auto& logPath, auto& params, auto& problem, ScreenSize made, auto& msgs,
          ScreenSize drawn) {
         return Drawn(upgrade::convertFail::Model(log, logPath, params, problem, made), msgs,
                      drawn);
       },
       true},
      {"installTarrowFailed",
       [](auto& log, auto& logPath, auto&, auto&, ScreenSize made, auto& msgs, ScreenSize drawn) {
         return Drawn(installTarrowFailed::Model(log, logPath, "upgrade", made), msgs, drawn);
       },
       false},
      {"installDetailsFail",
       [](auto& log, auto& logPath, auto&, auto&, ScreenSize made, auto& msgs, ScreenSize drawn) {
         return Drawn(upgrade::installDetailsFail::Model(log, logPath, made), msgs, drawn);
       },
       false},
  };
  return pages;
}

std::string Draw(const Page& page, const std::string& reason, ScreenSize made,
                 const std::vector<tui::Msg>& msgs, ScreenSize drawn,
                 const std::string& paramsPath = kParamsPath,
                 const std::string& recordProblem = "") {
  return page.draw(FailedLog(reason), kLogPath, paramsPath, recordProblem, made, msgs, drawn);
}

bool HasRow(const std::string& view, const std::string& row) {
  for (std::string shown : testing::Rows(view)) {
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    if (shown == row) return true;
  }
  return false;
}

// Short and wide terminals alike: the page fills the terminal exactly,
// the end of the log (the reason) shows, the paths stand whole on rows of
// their own, and the help bar ends on the last row.
TEST(FailurePages, KeepTheReasonThePathsAndTheHelpBarAtEverySize) {
  const ScreenSize sizes[] = {{80, 16}, {80, 19}, {100, 19}, {80, 24}, {100, 30}, {160, 50}};
  for (const Page& page : Pages()) {
    for (ScreenSize size : sizes) {
      SCOPED_TRACE(std::string(page.name) + " at " + std::to_string(size.width) + "x" +
                   std::to_string(size.height));
      const std::string view = Draw(page, kReason, size, {}, size);
      EXPECT_TRUE(testing::Fits(view, size));
      EXPECT_THAT(tui::style::StripAnsi(view), HasSubstr(kReason));
      EXPECT_TRUE(HasRow(view, kLogPath)) << tui::style::StripAnsi(view);
      if (page.namesParams) {
        EXPECT_TRUE(HasRow(view, kParamsPath));
      }
      const std::vector<std::string> rows = testing::Rows(view);
      EXPECT_THAT(rows.back(), HasSubstr("CTRL+K"));
      EXPECT_THAT(rows.at(rows.size() - 2) + rows.back(), HasSubstr("CTRL+R: retry"));
      // With room to spare the advice stays.
      if (size.height >= 24) {
        EXPECT_THAT(testing::Flat(view), HasSubstr("To retry"));
      }
    }
  }
}

// The box and its text follow every resize: wider, the long reason stands
// on one row; narrower, it wraps again and its end stays in sight.
TEST(FailurePages, WrapTheLogAgainAfterAResize) {
  for (const Page& page : Pages()) {
    SCOPED_TRACE(page.name);
    const std::string wide =
        Draw(page, kLongReason, {80, 24}, {tui::WindowSizeMsg{160, 50}}, {160, 50});
    EXPECT_TRUE(testing::Fits(wide, {160, 50}));
    bool whole = false;
    for (const std::string& row : testing::Rows(wide))
      whole |= row.find(kLongReason) != std::string::npos;
    EXPECT_TRUE(whole) << tui::style::StripAnsi(wide);

    const std::string narrow =
        Draw(page, kLongReason, {160, 50}, {tui::WindowSizeMsg{80, 24}}, {80, 24});
    EXPECT_TRUE(testing::Fits(narrow, {80, 24}));
    EXPECT_THAT(tui::style::StripAnsi(narrow), HasSubstr("Error: could not reach"));
    EXPECT_THAT(tui::style::StripAnsi(narrow), HasSubstr("running"));
  }
}

// A path stands whole on a row of its own, also inside the line that says
// where the record went, and one wider than the terminal is cut at the
// width only, never at its blanks.
TEST(FailurePages, KeepPathsWholeOnTheirOwnRows) {
  const std::string moved =
      "/home/ann/My Projects/kolvex install/fail_install_20261216_070000.json";
  for (const Page& page : Pages()) {
    if (!page.namesParams) continue;
    SCOPED_TRACE(page.name);
    const std::string view =
        Draw(page, kReason, {80, 30}, {}, {80, 30}, moved, "data is not a folder");
    const std::vector<std::string> rows = testing::Rows(view);
    int whole = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      std::string row = rows[i];
      while (!row.empty() && row.back() == ' ') row.pop_back();
      if (row != moved) continue;
      ++whole;
      ASSERT_GT(i, 0u);
      EXPECT_TRUE(rows[i - 1].find("saved here instead:") != std::string::npos ||
                  rows[i - 1].find("can be found here:") != std::string::npos)
          << rows[i - 1];
    }
    // Once under the parameters line, once under the record's.
    EXPECT_EQ(whole, 2) << tui::style::StripAnsi(view);
  }
  const std::string longPath =
      "/home/ann/My Projects/a folder with a long name/another one/ondra wizard logs/ondra.log";
  for (const Page& page : Pages()) {
    SCOPED_TRACE(page.name);
    const std::string view =
        page.draw(FailedLog(kReason), longPath, kParamsPath, "", {60, 30}, {}, {60, 30});
    const std::vector<std::string> rows = testing::Rows(view);
    const auto first = std::find(rows.begin(), rows.end(), longPath.substr(0, 60));
    ASSERT_NE(first, rows.end()) << tui::style::StripAnsi(view);
    ASSERT_NE(first + 1, rows.end());
    EXPECT_TRUE((first + 1)->starts_with(longPath.substr(60))) << *(first + 1);
  }
}

}  // namespace
}  // namespace ondra::wizard::screens
