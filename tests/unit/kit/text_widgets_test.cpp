/*
 * Checks that the wizard's text input and text area ignore its navigation keys while ordinary
 * editing keys still work. The helpers build focused widgets holding "abc", and Press sends one
 * key and hands back the updated widget.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/keys.h"
#include "tui/tea.h"
#include "wizard/common/textArea.h"
#include "wizard/common/textInput.h"

namespace ondra::wizard {
namespace {

using ondra::testing::Key;

// Each widget holds "abc" with the cursor after "a".
template <typename Widget>
Widget Press(Widget widget, const std::string& key) {
  // The widget is taken by value and Update returns the new one first in a pair, so a caller must
  // keep the result to see the change.
  return widget.Update(tui::Msg(Key(key))).first;
}

tui::widgets::TextInput InputAfterFirst() {
  tui::widgets::TextInput input = TextInput();
  input.Focus();
  input.SetValue("abc");
  input.SetCursor(1);
  return input;
}

tui::widgets::TextArea AreaAfterFirst() {
  tui::widgets::TextArea area = TextArea();
  area.Focus();
  area.SetValue("abc");
  // Going home first makes the column 1 after "right", wherever SetValue left the cursor.
  area = Press(area, "home");
  return Press(area, "right");
}

class NavigationKeyTest : public ::testing::TestWithParam<const char*> {};

// The wizard's own keys pass through the fields without editing them or
// moving the cursor.
TEST_P(NavigationKeyTest, LeavesTextInputAlone) {
  tui::widgets::TextInput input = Press(InputAfterFirst(), GetParam());
  EXPECT_EQ(input.Value(), "abc");
  EXPECT_EQ(input.Position(), 1);
}

TEST_P(NavigationKeyTest, LeavesTextAreaAlone) {
  tui::widgets::TextArea area = AreaAfterFirst();
  // Confirms the starting column, since an unmoved cursor proves nothing if it began elsewhere.
  ASSERT_EQ(area.Column(), 1);
  area = Press(area, GetParam());
  EXPECT_EQ(area.Value(), "abc");
  EXPECT_EQ(area.Column(), 1);
}

INSTANTIATE_TEST_SUITE_P(Keys, NavigationKeyTest,
                         ::testing::Values("ctrl+k", "ctrl+b", "ctrl+e", "ctrl+d", "ctrl+h",
                                           "ctrl+f", "ctrl+n", "ctrl+r"));

TEST(TextInputFactoryTest, EditingKeysStillWork) {
  // The cursor goes from 1 to 2, backspace removes "b", end and left put it before "c", and delete
  // leaves "a".
  tui::widgets::TextInput input = Press(InputAfterFirst(), "right");
  EXPECT_EQ(input.Position(), 2);
  input = Press(input, "backspace");
  EXPECT_EQ(input.Value(), "ac");
  input = Press(input, "end");
  EXPECT_EQ(input.Position(), 2);
  input = Press(input, "left");
  input = Press(input, "delete");
  EXPECT_EQ(input.Value(), "a");
}

TEST(TextInputFactoryTest, KeepsOtherDefaults) {
  tui::widgets::TextInputOptions defaults;
  tui::widgets::TextInputOptions ours = TextInputOptions();
  EXPECT_EQ(ours.prompt, defaults.prompt);
  EXPECT_EQ(ours.charLimit, defaults.charLimit);
  // Exact lists: a second key bound to either action would fail here.
  EXPECT_EQ(ours.keyMap.deleteCharacterBackward.keys, std::vector<std::string>{"backspace"});
  EXPECT_EQ(ours.keyMap.characterForward.keys, std::vector<std::string>{"right"});
  EXPECT_EQ(ours.keyMap.lineStart.keys, defaults.keyMap.lineStart.keys);
}

TEST(TextAreaFactoryTest, EditingKeysStillWork) {
  // Backspace removes "a", enter then breaks the line before "bc", and right moves to column 1 of
  // the second line.
  tui::widgets::TextArea area = Press(AreaAfterFirst(), "backspace");
  EXPECT_EQ(area.Value(), "bc");
  area = Press(area, "enter");
  EXPECT_EQ(area.Value(), "\nbc");
  area = Press(area, "right");
  EXPECT_EQ(area.Column(), 1);
}

}  // namespace
}  // namespace ondra::wizard
