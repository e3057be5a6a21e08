/*
 * Checks when a key press matches a binding: its name must equal one of the binding's keys, case
 * included, and the binding must be enabled. Pasted text does not match, even if it reads like a
 * bound key.
 */
#include "tui/widgets/key.h"

#include "widget_test_util.h"

namespace ondra::tui::widgets {
namespace {

using testing::Key;
using testing::Paste;

TEST(BindingTest, MatchesOnlyItsOwnKeysWhileEnabled) {
  struct Case {
    const char* name;
    Binding binding;
    KeyMsg key;
    bool matches;
  };
  Binding disabled = NewBinding({"ctrl+k"});
  disabled.enabled = false;
  const Case cases[] = {
      {"first key", NewBinding({"up", "k"}), Key("up"), true},
      {"second key", NewBinding({"up", "k"}), Key("k"), true},
      {"other key", NewBinding({"up", "k"}), Key("down"), false},
      {"disabled", disabled, Key("ctrl+k"), false},
      {"no keys", NewBinding({}), Key("enter"), false},
      {"paste of a bound text", NewBinding({"q"}), Paste("q"), false},
      {"case matters", NewBinding({"q"}), Key("Q"), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Matches(c.key, c.binding), c.matches) << c.name;
  }
}

// The key list decides, not the text in it: one empty name counts, an empty list does not.
TEST(BindingTest, EnabledNeedsKeys) {
  EXPECT_TRUE(NewBinding({""}).Enabled()) << "an empty key name is a placeholder cell";
  EXPECT_FALSE(NewBinding({}).Enabled());
}

}  // namespace
}  // namespace ondra::tui::widgets
