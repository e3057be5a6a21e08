/*
 * Checks a single-line input from both sides: what keys, pastes, the character limit and the
 * validator do to its value and cursor, and what View draws for it. Update returns a changed input
 * and a command, and the tests carry the returned input forward. The blink tests also run those
 * commands by hand to get tick messages, and tell from the reverse-video sequence in the view
 * whether the cursor is shown. An input must have focus before it takes keys or blinks.
 */
#include "tui/widgets/textinput.h"

#include <charconv>

#include "widget_test_util.h"

namespace ondra::tui::widgets {
namespace {

using testing::Key;
using testing::Paste;
using testing::Press;

class TextInputTest : public testing::WidgetTest {
 protected:
  static TextInput Focused(TextInputOptions options = {}) {
    TextInput input(std::move(options));
    input.Focus();
    return input;
  }
};

TEST_F(TextInputTest, KeysEditValueAndMoveCursor) {
  struct Case {
    const char* name;
    std::string start;
    std::vector<std::string> keys;
    std::string value;
    int position;
  };
  // The cursor starts after the last character, and positions count characters, not bytes: "😀x😀"
  // with the cursor after "x" is position 2. In "foo bar  baz" the words begin at 0, 4 and 9, so
  // one word left gives 9 and two give 4. Going right stops at the end of a word instead, at 3 for
  // "foo".
  const Case cases[] = {
      {"typing appends", "", {"a", "b", "c"}, "abc", 3},
      {"typing inserts at the cursor", "abc", {"left", "X"}, "abXc", 3},
      {"space is typed", "ab", {" ", "c"}, "ab c", 4},
      {"home and end", "abc", {"home", "X", "end", "Y"}, "XabcY", 5},
      {"ctrl+a and ctrl+e", "abc", {"ctrl+a", "X", "ctrl+e", "Y"}, "XabcY", 5},
      {"backspace", "abc", {"backspace"}, "ab", 2},
      {"backspace at the start", "abc", {"home", "backspace"}, "abc", 0},
      {"delete forward", "abc", {"home", "delete"}, "bc", 0},
      {"delete at the end", "abc", {"delete"}, "abc", 3},
      {"left stops at the start", "ab", {"left", "left", "left"}, "ab", 0},
      {"right stops at the end", "ab", {"right"}, "ab", 2},
      {"word left", "foo bar  baz", {"alt+left"}, "foo bar  baz", 9},
      {"two words left", "foo bar  baz", {"alt+b", "alt+b"}, "foo bar  baz", 4},
      {"word right", "foo bar", {"home", "alt+right"}, "foo bar", 3},
      {"delete word back", "foo bar  baz", {"ctrl+w"}, "foo bar  ", 9},
      {"delete word forward", "foo bar", {"home", "alt+d"}, " bar", 0},
      {"delete to start", "foo bar", {"alt+b", "ctrl+u"}, "bar", 0},
      {"delete to end", "foo bar", {"alt+b", "ctrl+k"}, "foo ", 4},
      {"backspace removes a whole character", "aé😀", {"backspace", "backspace"}, "a", 1},
      {"wide characters count once", "😀😀", {"left", "x"}, "😀x😀", 2},
      {"unbound named key does nothing", "ab", {"tab", "ctrl+n", "alt+x"}, "ab", 2},
  };
  for (const auto& c : cases) {
    TextInput input = Focused();
    input.SetValue(c.start);
    input = Press(input, c.keys);
    EXPECT_EQ(input.Value(), c.value) << c.name;
    EXPECT_EQ(input.Position(), c.position) << c.name;
  }
}

TEST_F(TextInputTest, BlurredInputIgnoresKeys) {
  TextInput input;
  input = Press(input, {"a", "b"});
  EXPECT_EQ(input.Value(), "");
  input.Focus();
  input = Press(input, {"a"});
  input.Blur();
  input = Press(input, {"backspace", "b"});
  EXPECT_EQ(input.Value(), "a");
}

TEST_F(TextInputTest, PasteInsertsTheWholeTextWithoutLineBreaks) {
  TextInput input = Focused();
  input.SetValue("<>");
  input = Press(input, {"left"});
  // Both the bare line feed and the CR LF pair are dropped. The six letters left go in after "<"
  // at position 1, which puts the cursor at 7.
  input = input.Update(Paste("one\ntwo\r\n")).first;
  EXPECT_EQ(input.Value(), "<onetwo>");
  EXPECT_EQ(input.Position(), 7);
}

TEST_F(TextInputTest, PasteOfABoundKeyIsText) {
  TextInput input = Focused();
  // The pasted text is spelled like the key that deletes to the start, so matching it against the
  // bindings would lose it.
  input = input.Update(Paste("ctrl+u")).first;
  EXPECT_EQ(input.Value(), "ctrl+u");
}

TEST_F(TextInputTest, PasteBindingReadsTheClipboard) {
  TextInput input = Focused(TextInputOptions{.clipboard = [] { return std::string("clip"); }});
  input = Press(input, {"ctrl+v"});
  EXPECT_EQ(input.Value(), "clip");
  // With no clipboard function in the options the key leaves the value empty.
  TextInput without = Focused();
  EXPECT_EQ(Press(without, {"ctrl+v"}).Value(), "");
}

TEST_F(TextInputTest, CharacterLimitCutsTypingAndPaste) {
  TextInput input = Focused(TextInputOptions{.charLimit = 4});
  input = Press(input, {"a", "b", "c"});
  // Three of the four places are taken, so the paste is cut to its first character and not refused
  // as a whole.
  input = input.Update(Paste("XYZ")).first;
  EXPECT_EQ(input.Value(), "abcX");
  // A key refused by the limit must not move the cursor either, so it stays at 0 after home.
  input = Press(input, {"home", "q"});
  EXPECT_EQ(input.Value(), "abcX");
  EXPECT_EQ(input.Position(), 0);
  // The limit holds for values set by code too.
  input.SetValue("123456");
  EXPECT_EQ(input.Value(), "1234");
}

// A whole number: an optional sign, then digits.
Result<> WholeNumber(const std::string& text) {
  long long parsed = 0;
  const char* begin = text.data();
  // std::from_chars does not accept a leading plus, so the sign is stepped over first. The parsed
  // number itself is not used, only whether parsing worked.
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) ++begin;
  auto [end, ec] = std::from_chars(begin, text.data() + text.size(), parsed);
  // Empty text or a lone sign has no digits and sets ec, as does a number too large for long long.
  // "1a" parses as 1 without an error but stops before the end, which the second check catches.
  if (ec != std::errc() || end != text.data() + text.size()) {
    return Fail("failed to convert string to integer: invalid syntax");
  }
  return {};
}

TEST_F(TextInputTest, ValidatorRefusesEditsButNeverDeletions) {
  TextInput input = Focused(TextInputOptions{.validate = WholeNumber});
  input = Press(input, {"-", "1", "a"});
  // "-" alone is refused; "1" makes a number.
  EXPECT_EQ(input.Value(), "1");
  // The error comes from the last key: "a" would have made "1a", so the value stayed "1".
  ASSERT_TRUE(input.Err().has_value());
  EXPECT_EQ(input.Err()->message(), "failed to convert string to integer: invalid syntax");

  input = Press(input, {"2"});
  EXPECT_EQ(input.Value(), "12");
  EXPECT_FALSE(input.Err().has_value()) << "an accepted edit clears the error";

  // The sign is accepted this time because the validator sees the whole resulting text, "-12", and
  // not the typed character.
  input = Press(input, {"home", "-"});
  EXPECT_EQ(input.Value(), "-12");
  // The cursor is behind the sign, so the edit would give "-3x12".
  input = input.Update(Paste("3x")).first;
  EXPECT_EQ(input.Value(), "-12") << "a paste is one edit, refused as a whole";

  // Both deletions work forward from behind the sign and take "1", then "2". The "-" left over
  // fails the validator, so the error is set although the edit stands.
  input = Press(input, {"delete", "delete"});
  EXPECT_EQ(input.Value(), "-") << "deleting is always allowed";
  EXPECT_TRUE(input.Err().has_value());
  input = Press(input, {"backspace"});
  EXPECT_EQ(input.Value(), "");
}

TEST_F(TextInputTest, ChangedKeyMapFreesKeysForTheScreen) {
  TextInputOptions options;
  // Each binding is replaced as a whole, so a key that is not listed in the new one no longer
  // triggers it.
  options.keyMap.deleteCharacterBackward = NewBinding({"backspace"});
  options.keyMap.characterForward = NewBinding({"right"});
  TextInput input = Focused(options);
  input.SetValue("abc");
  // ctrl+h is pressed at the end of the text, where a backward deletion would leave "ab".
  input = Press(input, {"home", "ctrl+f", "end", "ctrl+h"});
  EXPECT_EQ(input.Value(), "abc");
  EXPECT_EQ(input.Position(), 3);
  input = Press(input, {"home", "right", "end", "backspace"});
  EXPECT_EQ(input.Value(), "ab");
}

TEST_F(TextInputTest, ViewShowsPromptValueAndCursorCell) {
  struct Case {
    const char* name;
    TextInputOptions options;
    std::string value;
    std::vector<std::string> keys;
    std::string view;
  };
  // The width counts the cells after the prompt, and a cursor behind the last character needs one
  // of them: "abcdefgh" in five cells shows "efgh" and a blank. Five rights from home put the
  // cursor on "f", one cell past "abcde", so the window moves by one to "bcdef". After three
  // deletions "abcde" is left, and the window moves back to fill its cells.
  const Case cases[] = {
      {"normal", {}, "abc", {}, "> abc "},
      {"own prompt", {.prompt = "Host: "}, "abc", {}, "Host: abc "},
      {"password", {.echoMode = EchoMode::Password}, "secret", {}, "> ****** "},
      {"password, cursor inside", {.echoMode = EchoMode::Password}, "abc", {"home"}, "> ***"},
      {"no echo", {.echoMode = EchoMode::None}, "secret", {}, ">  "},
      {"placeholder", {.placeholder = "host.example.com"}, "", {}, "> host.example.com"},
      {"placeholder within the width",
       {.placeholder = "host.example.com", .width = 6},
       "",
       {},
       "> host.e"},
      {"padded to the width", {.width = 6}, "ab", {}, "> ab    "},
      {"scrolled to the cursor", {.width = 5}, "abcdefgh", {}, "> efgh "},
      {"scrolled back home", {.width = 5}, "abcdefgh", {"home"}, "> abcde"},
      {"window follows the cursor",
       {.width = 5},
       "abcdefgh",
       {"home", "right", "right", "right", "right", "right"},
       "> bcdef"},
      {"window refills after deletion",
       {.width = 5},
       "abcdefgh",
       {"backspace", "backspace", "backspace"},
       "> bcde "},
  };
  for (const auto& c : cases) {
    TextInput input = Focused(c.options);
    input.SetValue(c.value);
    input = Press(input, c.keys);
    EXPECT_EQ(input.View(), c.view) << c.name;
  }
}

TEST_F(TextInputTest, PasswordNeverShowsTheText) {
  TextInput input = Focused(TextInputOptions{.echoMode = EchoMode::Password});
  input = input.Update(Paste("hunter2")).first;
  // The same input is drawn once as plain text and once with colour sequences.
  for (auto profile : {style::Profile::Ascii, style::Profile::TrueColor}) {
    style::SetColorProfile(profile);
    EXPECT_EQ(input.View().find("hunter"), std::string::npos);
  }
  EXPECT_EQ(input.Value(), "hunter2");
}

TEST_F(TextInputTest, ResetClearsValueAndError) {
  TextInput input = Focused(TextInputOptions{.validate = WholeNumber});
  // "1" is accepted and "x" refused, so there is both a value and an error to clear.
  input = Press(input, {"1", "x"});
  ASSERT_TRUE(input.Err().has_value());
  input.Reset();
  EXPECT_EQ(input.Value(), "");
  EXPECT_EQ(input.Position(), 0);
  EXPECT_FALSE(input.Err().has_value());
}

class CursorBlinkTest : public testing::WidgetTest {
 protected:
  static constexpr const char* kReverse = "\x1b[7m";
  // This replaces the plain profile of WidgetTest, under which the cursor's reverse-video sequence
  // could not be looked for.
  void SetUp() override { style::SetColorProfile(style::Profile::TrueColor); }
  static TextInputOptions FastBlink() {
    // The short interval keeps the blink commands quick when a test runs them itself.
    return TextInputOptions{.blinkInterval = std::chrono::milliseconds(1)};
  }
};

TEST_F(CursorBlinkTest, BlinksOnlyOnItsOwnTicks) {
  TextInput first(FastBlink()), second(FastBlink());
  Cmd start = first.Focus();
  // The second input needs focus too, or its cursor would be hidden for a reason other than the
  // tick.
  second.Focus();
  ASSERT_TRUE(start);
  Msg tick = start();
  ASSERT_NE(MsgAs<CursorBlinkMsg>(tick), nullptr);
  EXPECT_NE(first.View().find(kReverse), std::string::npos) << "shown right after focus";

  auto [other, otherCmd] = second.Update(tick);
  EXPECT_FALSE(otherCmd) << "another input's blink schedules nothing";
  EXPECT_NE(other.View().find(kReverse), std::string::npos);

  auto [blinked, next] = first.Update(tick);
  EXPECT_EQ(blinked.View().find(kReverse), std::string::npos) << "hidden after one blink";
  ASSERT_TRUE(next);
  auto [again, more] = blinked.Update(next());
  EXPECT_NE(again.View().find(kReverse), std::string::npos) << "shown after two blinks";
  EXPECT_TRUE(more);

  // Two blinks have passed since this tick was made, so it must not start a second chain beside
  // the running one.
  auto [stale, staleCmd] = again.Update(tick);
  EXPECT_FALSE(staleCmd) << "a tick of an earlier cycle is ignored";
}

TEST_F(CursorBlinkTest, TypingShowsTheCursorAndRestartsTheCycle) {
  TextInput input(FastBlink());
  Msg tick = input.Focus()();
  // One blink hides the cursor first, so that its return can only come from the key.
  input = input.Update(tick).first;
  ASSERT_EQ(input.View().find(kReverse), std::string::npos);
  auto [typed, cmd] = input.Update(Key("a"));
  EXPECT_NE(typed.View().find(kReverse), std::string::npos);
  ASSERT_TRUE(cmd);
  EXPECT_FALSE(typed.Update(tick).second) << "the old cycle ended with the edit";
}

TEST_F(CursorBlinkTest, BlurredInputHidesCursorAndIgnoresBlinkStart) {
  TextInput input(FastBlink());
  EXPECT_EQ(input.View().find(kReverse), std::string::npos);
  // Blink() gives a command, and running it gives the message that starts blinking. Without focus
  // no further tick is scheduled; after Focus the same message gets a command back.
  EXPECT_FALSE(input.Update(Blink()()).second);
  input.Focus();
  EXPECT_TRUE(input.Update(Blink()()).second);
}

}  // namespace
}  // namespace ondra::tui::widgets
