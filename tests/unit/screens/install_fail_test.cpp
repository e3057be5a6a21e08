/*
 * Builds the screen for a failed installation from a made-up log, then checks what it draws and
 * which commands its updates return. FailedLog supplies that log, short where the whole page is
 * read and long where scrolling matters. Helpers run each returned command and reduce it to
 * outcome words, so a key is judged by its effects. Update hands back the next model, which the
 * tests compare with the one they started from.
 */
#include "wizard/components/kx/screens/installFail/installFail.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "commands.h"
#include "tui/style/style.h"
#include "wizard/common/messages.h"
#include "wizard/components/kx/screens/installRetry/installRetry.h"

namespace ondra::wizard::screens::installFail {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Returns notices + 4 entries. The two before the last hold what a tool may print: colour codes, a
// tab, a carriage return, screen-clearing sequences and a byte that is not valid UTF-8.
std::vector<std::string> FailedLog(int notices) {
  std::vector<std::string> log = {"Starting: plan corvane::install"};
  for (int i = 0; i < notices; ++i) log.push_back("Notice: step " + std::to_string(i));
  log.push_back("\x1b[1;31mError:\x1b[0m Could not find\tpackage \x1b[1mkolvex\x1b[0m\r");
  log.push_back("\x1b[2J\x1b[Hcleared \xff");
  log.push_back("Failed: plan corvane::install");
  return log;
}

TEST(InstallFail, ShowsTheCleanedLogAndWhereTheFilesAre) {
  for (ScreenSize size : {ScreenSize{80, 24}, ScreenSize{100, 30}}) {
    Model model(FailedLog(0), "/w/ondra.log", "/w/data/fail_install_1.json", "17", "18", "", size);
    std::string view = model.View(size);
    std::string plain = tui::style::StripAnsi(view);
    EXPECT_EQ(plain.find('\x1b'), std::string::npos);
    std::string first = plain.substr(0, plain.find('\n'));
    EXPECT_TRUE(first.ends_with("Progress: Interrupted")) << first;
    EXPECT_THAT(plain, HasSubstr("❌ Your installation is incomplete.\n"));
    // The tab is removed with no space put in its place, so the words around it join.
    EXPECT_THAT(plain, HasSubstr("Error: Could not findpackage kolvex"));
    // Of the screen-clearing sequences just the escape bytes go and the rest stays as text; the
    // byte 0xff becomes U+FFFD, three bytes in UTF-8.
    EXPECT_THAT(plain, HasSubstr("[2J[Hcleared \xEF\xBF\xBD"));
    EXPECT_THAT(plain, HasSubstr("The log file is located here: \n/w/ondra.log\n\n"));
    EXPECT_THAT(plain, HasSubstr("The parameters used for this installation can be found here: "
                                 "\n/w/data/fail_install_1.json\n"));
    EXPECT_THAT(plain, HasSubstr("CTRL+R"));
    // The last row ends without a newline, hence the added one: 24 rows hold 23 newlines.
    std::size_t rows = std::count(plain.begin(), plain.end(), '\n') + 1;
    EXPECT_EQ(rows, static_cast<std::size_t>(size.height)) << plain;
  }
}

TEST(InstallFail, KeysRetryExitToggleOrScroll) {
  Model model(FailedLog(200), "l", "p", "1", "2", "", ScreenSize{100, 30});
  auto init = testing::Outcome(model.Init());
  EXPECT_EQ(init, (std::vector<std::string>{"clear", "get:toggled_controls_state"}));

  auto retry = testing::RunCmd(model.Update(testing::Key("ctrl+r")).second);
  // A failure must end the test here, because the next statement reads retry[0].
  ASSERT_EQ(testing::Describe(retry), std::vector<std::string>{"subscreen"});
  const auto* screen = tui::MsgAs<GotoSubscreenMsg>(retry[0])->Subscreen.As<installRetry::Model>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->path, "install");

  struct Case {
    const char* key;
    std::vector<std::string> outcome;
  };
  for (const auto& c : std::vector<Case>{{"ctrl+e", {"warning"}},
                                         {"ctrl+k", {"save:toggled_controls_state"}},
                                         {"down", {}},
                                         {"enter", {}},
                                         {"ctrl+h", {}}}) {
    EXPECT_EQ(testing::Outcome(model.Update(testing::Key(c.key)).second), c.outcome) << c.key;
  }
  auto [toggled, save] = model.Update(testing::Key("ctrl+k"));
  EXPECT_NE(toggled.chrome.help.ShowAll(), model.chrome.help.ShowAll());

  // The screen opens on the end of the log, where the failure is; the start
  // is a scroll up.
  Model scrolled = model;
  testing::Press(scrolled, {"home"});
  // With 200 notices the log has 204 entries, far more than 30 rows can hold, so the first and
  // last entries cannot share a view.
  EXPECT_EQ(scrolled.log.Offset(), 0u);
  std::string end = tui::style::StripAnsi(model.View(ScreenSize{100, 30}));
  std::string start = tui::style::StripAnsi(scrolled.View(ScreenSize{100, 30}));
  EXPECT_THAT(end, Not(HasSubstr("Starting: plan corvane::install")));
  EXPECT_THAT(end, HasSubstr("Failed: plan corvane::install"));
  EXPECT_THAT(start, HasSubstr("Starting: plan corvane::install"));
}

TEST(InstallFail, ReceivedDataSetsTheFullHelp) {
  Model model(FailedLog(0), "l", "p", "1", "2", "", ScreenSize{100, 30});
  // Both values go to the same starting model, so a handler that ignored the message, or merely
  // flipped the help, would fail for one of them.
  for (bool shown : {false, true}) {
    auto [next, cmd] = model.Update(ReceiveDataMsg{{{"toggled_controls_state", shown}}});
    EXPECT_EQ(next.chrome.help.ShowAll(), shown);
    EXPECT_FALSE(cmd);
  }
  EXPECT_EQ(testing::Outcome(model.Update(tui::WindowSizeMsg{80, 24}).second),
            std::vector<std::string>{"clear"});
}

}  // namespace
}  // namespace ondra::wizard::screens::installFail
