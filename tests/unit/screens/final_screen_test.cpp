/*
 * Checks the closing screen, which reacts to two keys: "ctrl+e" quits and "ctrl+b" goes back. The
 * caller's title heads the page, and the progress reads 100% without any stored values being sent
 * in. The other keys tried here, Init and a resize give no command.
 */
#include "wizard/components/kx/screens/finalScreen/finalScreen.h"

#include <gtest/gtest.h>

#include "base/addresses.h"
#include "commands.h"
#include "tui/style/style.h"

namespace ondra::wizard::screens::finalScreen {
namespace {

using testing::Outcome;
using testing::Press;
using Outcomes = std::vector<std::string>;

TEST(FinalScreen, ExitQuitsBackReturnsOtherKeysDoNothing) {
  struct Case {
    const char* key;
    Outcomes outcome;
  };
  for (const auto& [key, outcome] : std::vector<Case>{{"ctrl+e", {"quit"}},
                                                      {"ctrl+b", {"prev"}},
                                                      {"enter", {}},
                                                      {"ctrl+k", {}},
                                                      {"ctrl+h", {}},
                                                      {"q", {}}}) {
    // A fresh model for each key keeps one key's effect out of the next case.
    Model model = NewModel("Install - Review and install");
    EXPECT_EQ(Outcome(Press(model, {key})), outcome) << key;
  }
  Model model = NewModel("Upgrade - Review and upgrade");
  EXPECT_FALSE(model.Init());
  EXPECT_FALSE(model.Update(tui::WindowSizeMsg{80, 24}).second);
}

TEST(FinalScreen, ViewShowsFullProgressInvitationAndBackHint) {
  Model model = NewModel("Upgrade - Review and upgrade");
  std::string view = tui::style::StripAnsi(model.View());
  // Title and progress have to share the first row, so that row is cut out and checked at both
  // ends.
  auto firstLine = view.substr(0, view.find('\n'));
  EXPECT_EQ(firstLine.rfind("Upgrade - Review and upgrade", 0), 0u) << firstLine;
  EXPECT_TRUE(firstLine.ends_with("Progress: 100%")) << firstLine;
  std::string flat = view;
  // Line breaks become blanks so that wrapping at a blank does not hide a match. The checks on
  // whole rows below use the unflattened view, because they need the breaks.
  for (auto& c : flat) c = c == '\n' ? ' ' : c;
  EXPECT_NE(flat.find(addresses::kProductsPage), std::string::npos) << view;
  EXPECT_NE(flat.find(addresses::kCoveredProductA), std::string::npos) << view;
  EXPECT_NE(view.find("\nPress CTRL+E to exit\n"), std::string::npos) << view;
  EXPECT_TRUE(view.ends_with("\nCTRL+B: Back")) << view;
}

}  // namespace
}  // namespace ondra::wizard::screens::finalScreen
