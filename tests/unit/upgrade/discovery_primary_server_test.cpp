/*
 * Drives the host name step of the upgrade with the texts of the primary server screen, from its
 * first data request to its help page. Tests type into the model key by key, run the command that
 * a key returns, and compare the resulting messages and saved values. The host name is checked on
 * enter, but not when the user goes back or exits.
 */
#include "wizard/components/kx/screens/upgrade/primaryServer/texts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "discovery_support.h"

namespace ondra::wizard::screens::upgrade::primaryServer {
namespace {

namespace dt = discovery_testing;
using Model = TextFieldStep;

Model NewModel() { return HostNameScreen(kTexts); }
using ::testing::HasSubstr;
using ::testing::Not;

// Sends one key per character and keeps the model from each update, dropping the commands.
Model Typed(const std::string& text) {
  Model model = NewModel();
  for (char c : text) model = model.Update(dt::Key(std::string(1, c))).first;
  return model;
}

// Returns a pointer into the given messages, or null if none is a save. The messages must outlive
// it, so callers keep them in a variable.
const DataStore* Saved(const std::vector<tui::Msg>& msgs) {
  const auto* save = dt::FirstOf<SaveDataMsg>(msgs);
  return save != nullptr ? &save->Values : nullptr;
}

TEST(DiscoveryPrimaryServer, AsksForTheStoredNameAndTheChromeKeys) {
  Model model = NewModel();
  EXPECT_EQ(dt::Outcome(model.Init()),
            (std::vector<std::string>{
                "get:primary_host,toggled_controls_state,currentStep,totalSteps", "blink"}));
  model = model
              .Update(ReceiveDataMsg{{{"primary_host", std::string("kx.example.com")},
                                      {"currentStep", 1},
                                      {"totalSteps", 14}}})
              .first;
  EXPECT_EQ(model.screen.field.Value(), "kx.example.com");
  std::string view = dt::Plain(model, {100, 30});
  EXPECT_TRUE(view.starts_with("Upgrade - Primary server")) << view;
  // Step 1 of 14 is about 7.14 percent, shown as 7.
  EXPECT_THAT(view, HasSubstr("Progress: 7%"));
  EXPECT_THAT(view, HasSubstr("Enter the hostname of your primary server:\n"));
}

TEST(DiscoveryPrimaryServer, AOneLabelNameIsRefusedOnEnter) {
  Model model = Typed("primary");
  auto [refused, cmd] = model.Update(dt::Key("enter"));
  EXPECT_FALSE(refused.screen.valid);
  // Searching backwards from position 0 can match only at the start, so this rejects a name that
  // begins with "save".
  for (const auto& name : dt::Outcome(cmd)) EXPECT_NE(name.rfind("save", 0), 0u) << name;
  EXPECT_THAT(dt::Outcome(cmd), Not(::testing::Contains("next")));
  for (ScreenSize size : dt::CheckedSizes()) {
    std::string view = dt::Plain(refused, size);
    EXPECT_THAT(view, HasSubstr("> primary")) << view;
    EXPECT_THAT(view,
                HasSubstr("\n- Invalid hostname: enter a fully qualified domain name, such as"))
        << view;
    EXPECT_THAT(view, HasSubstr("kx-primary.example.com")) << view;  // the example
    EXPECT_TRUE(dt::Fits(refused.View(size), size));
  }

  // Fixed, it goes on and saves the name.
  Model fixed = refused;
  // The refused text stays in the field and typing goes on at its end: "primary" plus ".ex" gives
  // "primary.ex", whose two labels are enough to pass.
  for (const char* c : {".", "e", "x"}) fixed = fixed.Update(dt::Key(c)).first;
  auto msgs = dt::RunCmd(fixed.Update(dt::Key("enter")).second);
  EXPECT_EQ(dt::Describe(msgs),
            (std::vector<std::string>{"save:primary_host,toggled_controls_state", "next"}));
  EXPECT_EQ(*DataAs<std::string>(*Saved(msgs), "primary_host"), "primary.ex");
}

// "primary" is the name that enter refuses, yet both keys store it as typed, so unfinished input
// is kept.
TEST(DiscoveryPrimaryServer, BackAndExitSaveTheNameUnchecked) {
  for (const auto& [key, move] : std::vector<std::pair<std::string, std::string>>{
           {"ctrl+b", "prev"}, {"ctrl+e", "warning"}}) {
    Model model = Typed("primary");
    auto msgs = dt::RunCmd(model.Update(dt::Key(key)).second);
    // Stops the test unless there are two messages, since both are indexed below.
    ASSERT_EQ(dt::Describe(msgs).size(), 2u) << key;
    EXPECT_EQ(dt::Describe(msgs)[0], "save:primary_host,toggled_controls_state") << key;
    EXPECT_EQ(dt::Describe(msgs)[1], move) << key;
    EXPECT_EQ(*DataAs<std::string>(*Saved(msgs), "primary_host"), "primary") << key;
  }
}

TEST(DiscoveryPrimaryServer, HelpPageIsTheUpgradeOne) {
  Model model = NewModel();
  model = model.Update(dt::Key("ctrl+h")).first;
  std::string view = dt::Plain(model, {100, 30});
  EXPECT_TRUE(view.starts_with("Upgrade - Primary server - Help")) << view;
  EXPECT_THAT(view, HasSubstr("KX primary server"));
  // Any key closes it and reaches nothing else.
  model = model.Update(dt::Key("x")).first;
  // An "x" in the field would mean that the key which closed the help page was also typed.
  EXPECT_EQ(model.screen.field.Value(), "");
  EXPECT_THAT(dt::Plain(model, {100, 30}), Not(HasSubstr("- Help")));
}

}  // namespace
}  // namespace ondra::wizard::screens::upgrade::primaryServer
