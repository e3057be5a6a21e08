/*
 * Checks the page shown after a successful installation: its texts at two window sizes, the way on
 * to the final screen, and the wording used when the parameters file was not saved in its usual
 * folder. Texts that may wrap are searched in a flattened copy of the view, while layout is
 * checked on the view itself.
 */
#include "wizard/components/kx/screens/installSuccess/installSuccess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "commands.h"
#include "tui/style/style.h"
#include "wizard/common/messages.h"
#include "wizard/components/kx/screens/finalScreen/finalScreen.h"

namespace ondra::wizard::screens::installSuccess {
namespace {

using ::testing::HasSubstr;

// Turns each newline into a space so that a sentence wrapped at any column can be found as one
// string. The text is taken by value, so the caller's view keeps its rows.
std::string Flat(std::string text) {
  for (auto& c : text) c = c == '\n' ? ' ' : c;
  return text;
}

TEST(InstallSuccess, NamesTheConsoleTheRecordAndTheLog) {
  Model model = NewModel("/w/ondra.log", "/w/data/success_install_20260122_105230.json",
                         "kx.example.com", 17, 18);
  for (ScreenSize size : {ScreenSize{80, 24}, ScreenSize{100, 30}}) {
    std::string view = tui::style::StripAnsi(model.View(size));
    std::string first = view.substr(0, view.find('\n'));
    EXPECT_TRUE(first.starts_with("Install - Review and install")) << first;
    // Step 17 of 18 is 94.4 percent, shown as 94.
    EXPECT_TRUE(first.ends_with("Progress: 94%")) << first;
    // The row fills the window exactly, which puts the progress text flush with the right edge.
    EXPECT_EQ(tui::style::Width(first), size.width);
    std::string flat = Flat(view);
    EXPECT_THAT(view, HasSubstr("✅ You successfully installed Kolvex!\n\n"));
    EXPECT_THAT(flat, HasSubstr("You can now access the KX console at https://kx.example.com"));
    EXPECT_THAT(flat, HasSubstr("/w/data/success_install_20260122_105230.json"));
    EXPECT_THAT(flat, HasSubstr("The installation log file is located here: /w/ondra.log"));
    EXPECT_THAT(view, HasSubstr("2) Reset your password.\n"));
    EXPECT_TRUE(view.ends_with("\nENTER: continue")) << view;
  }
}

TEST(InstallSuccess, EnterOpensTheFinalScreenOtherMessagesDoNothing) {
  Model model = NewModel("l", "p", "h", 1, 2);
  EXPECT_FALSE(model.Init());
  auto [same, cmd] = model.Update(testing::Key("enter"));
  auto msgs = testing::RunCmd(cmd);
  ASSERT_EQ(testing::Describe(msgs), std::vector<std::string>{"subscreen"});
  const auto* final = tui::MsgAs<GotoSubscreenMsg>(msgs[0])->Subscreen.As<finalScreen::Model>();
  ASSERT_NE(final, nullptr);
  EXPECT_EQ(final->titleText, "Install - Review and install");
  // Here ctrl+e and ctrl+b yield no command at all, unlike on the retry screen, where they warn
  // and go back.
  for (const char* key : {"ctrl+e", "ctrl+b", "down", "q"}) {
    EXPECT_FALSE(model.Update(testing::Key(key)).second) << key;
  }
  EXPECT_FALSE(model.Update(tui::WindowSizeMsg{80, 24}).second);
}

TEST(InstallSuccess, ARecordOutsideTheDataFolderIsExplained) {
  // The last argument is the reason the data folder could not be used. Together with a path, the
  // page gives both the reason and the place used instead.
  Model moved = NewModel("/w/ondra.log", "/w/success_install_1.json", "h", 1, 2,
                         "error saving parameters file: error creating folder: data: not a folder");
  std::string flat = Flat(tui::style::StripAnsi(moved.View(ScreenSize{100, 30})));
  EXPECT_THAT(flat, HasSubstr("could not be saved in the data folder (error saving parameters"));
  EXPECT_THAT(flat, HasSubstr("saved here instead: /w/success_install_1.json"));
  // An empty path together with a reason means the record was saved nowhere, and the page has to
  // say so.
  Model lost = NewModel("/w/ondra.log", "", "h", 1, 2, "no room");
  EXPECT_THAT(Flat(tui::style::StripAnsi(lost.View(ScreenSize{100, 30}))),
              HasSubstr("could not be saved (no room), neither in the data folder"));
}

}  // namespace
}  // namespace ondra::wizard::screens::installSuccess
