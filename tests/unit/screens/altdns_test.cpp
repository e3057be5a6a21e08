/*
 * Drives the step for DNS alt names the way a user would, with pasted text and key presses, and
 * checks the commands it returns and the views it draws. Press changes the model it is given, so a
 * later View shows the effect of the keys. Saved data is checked by running the returned command
 * and opening its first message.
 */
#include "wizard/components/kx/screens/altdns/texts.h"

#include <gtest/gtest.h>

#include "commands.h"
#include "screen_fit.h"
#include "wizard/common/messages.h"
namespace ondra::wizard::screens::altdns {
namespace {

using ondra::testing::Paste;
using testing::Flat;
using testing::Outcome;
using testing::Press;
using testing::RunCmd;
using Outcomes = std::vector<std::string>;
using Texts = std::vector<std::string>;
using Model = HostListStep;

Model NewModel() { return HostListStep(Spec()); }

// The text arrives as one paste, line breaks included. Update returns the new model and a command,
// and the command is dropped here.
Model Typed(const std::string& text) {
  Model model = NewModel();
  if (!text.empty()) model = model.Update(Paste(text)).first;
  return model;
}

TEST(AltDns, InitAsksForTheNames) {
  Model model = NewModel();
  EXPECT_EQ(Outcome(model.Init()),
            (Outcomes{"get:dns_alt_names,toggled_controls_state,totalSteps,currentStep", "blink"}));
}

TEST(AltDns, NextOnAnEmptyAreaSavesAnEmptyList) {
  Model model = NewModel();
  auto msgs = RunCmd(Press(model, {"ctrl+n"}));
  // The save has to come before the move to the next screen. Stopping here on a mismatch also
  // protects the access to msgs[0] below.
  ASSERT_EQ(testing::Describe(msgs),
            (Outcomes{"save:dns_alt_names,toggled_controls_state", "next"}));
  const auto& saved = std::any_cast<const SaveDataMsg&>(msgs[0]).Values;
  EXPECT_EQ(*DataAs<Texts>(saved, "dns_alt_names"), Texts{});
}

TEST(AltDns, InvalidLinesAreListedAndNothingMoves) {
  Model model = Typed("kx.example.com\n\nbad\n   ");
  EXPECT_TRUE(Outcome(Press(model, {"ctrl+n"})).empty());
  for (ScreenSize size : testing::CheckedSizes()) {
    std::string view = model.View(size);
    EXPECT_NE(Flat(view).find("- The following lines have invalid DNS alt names: 3, 4"),
              std::string::npos)
        << view;
    EXPECT_TRUE(testing::Fits(view, size));
  }
}

TEST(AltDns, SavedNamesComeBackOnePerLine) {
  Model model = NewModel();
  model = model.Update(ReceiveDataMsg{{{"dns_alt_names", Texts{"a.example.com", "b.example.com"}}}})
              .first;
  std::string view = tui::style::StripAnsi(model.View({100, 30}));
  EXPECT_NE(view.find(">a.example.com"), std::string::npos) << view;
  EXPECT_NE(view.find("\n>b.example.com"), std::string::npos) << view;
  // Saving straight after loading must give back the same list in the same order.
  auto msgs = RunCmd(Press(model, {"ctrl+n"}));
  const auto& saved = std::any_cast<const SaveDataMsg&>(msgs.at(0)).Values;
  EXPECT_EQ(*DataAs<Texts>(saved, "dns_alt_names"), (Texts{"a.example.com", "b.example.com"}));
}

TEST(AltDns, Texts) {
  Model model = NewModel();
  std::string empty = model.View({100, 30});
  // A reverse search limited to position 0 gives 0 just when the text starts with the title.
  EXPECT_EQ(tui::style::StripAnsi(empty).rfind("Install - Primary server ", 0), 0u) << empty;
  EXPECT_NE(Flat(empty).find(Flat(kIntro)), std::string::npos) << empty;
  // The hint about adding another name must be absent while the area is empty and appear once a
  // name is typed.
  EXPECT_EQ(Flat(empty).find("Press ENTER to add another"), std::string::npos) << empty;

  model = Typed("kx.example.com");
  std::string typed = model.View({100, 30});
  EXPECT_NE(Flat(typed).find(
                "Press ENTER to add another DNS alt name or CTRL+N to proceed to the next step."),
            std::string::npos)
      << typed;
}

// "ctrl+n" is the only way on: the help bar names it.
TEST(AltDns, HelpBarNamesTheKeyThatGoesOn) {
  for (ScreenSize size : testing::CheckedSizes()) {
    std::string view = Flat(NewModel().View(size));
    EXPECT_NE(view.find("CTRL+N: next"), std::string::npos) << view;
  }
}

TEST(AltDns, HelpPageIsThePrimaryServers) {
  Model model = NewModel();
  // The returned command is not needed, as Press has already updated the model.
  Press(model, {"ctrl+h"});
  std::string help = tui::style::StripAnsi(model.View({100, 30}));
  EXPECT_EQ(help.rfind("Install - Primary server - Help", 0), 0u) << help;
  EXPECT_EQ(help.find("not found"), std::string::npos) << help;
}

TEST(AltDns, FitsTheTerminalWithTheAreaGrown) {
  for (ScreenSize size : testing::CheckedSizes()) {
    Model model = NewModel();
    model = model.Update(tui::WindowSizeMsg{size.width, size.height}).first;
    // Twelve lines make the area grow, and pressing ctrl+n afterwards brings anything that key
    // adds to the screen into the measured view.
    model = model.Update(Paste("a.example.com\nb.example.com\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl")).first;
    Press(model, {"ctrl+n"});
    EXPECT_TRUE(testing::Fits(model.View(size), size));
  }
}

}  // namespace
}  // namespace ondra::wizard::screens::altdns
