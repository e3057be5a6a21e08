/*
 * Checks how a focused text area edits several lines, limits its length and draws a window of
 * fixed size around the cursor. Tests set a value, which leaves the cursor at its end, then send
 * keys or a paste through Update and go on with the returned area. Views are compared whole,
 * trailing blanks included.
 */
#include "tui/widgets/textarea.h"

#include "widget_test_util.h"

namespace ondra::tui::widgets {
namespace {

using testing::Paste;
using testing::Press;

class TextAreaTest : public testing::WidgetTest {
 protected:
  static TextArea Focused(TextAreaOptions options = {}) {
    TextArea area(std::move(options));
    area.Focus();
    return area;
  }
};

TEST_F(TextAreaTest, KeysEditLinesAndMoveCursor) {
  struct Case {
    const char* name;
    std::string start;
    std::vector<std::string> keys;
    std::string value;
    int line;
    int column;
  };
  // Line and column count from 0, and the keys start from the end of the text. In "abcd\nx\nabcd"
  // the cursor begins at column 4: one up lands at column 1 after "x", the next is back at 4. A
  // left in between sets the column to 0, and that is kept instead.
  const Case cases[] = {
      {"enter breaks the line", "", {"a", "b", "enter", "c"}, "ab\nc", 1, 1},
      {"enter splits at the cursor", "abcd", {"left", "left", "enter"}, "ab\ncd", 1, 0},
      {"backspace at a line start joins", "ab\ncd", {"home", "backspace"}, "abcd", 0, 2},
      {"delete at a line end joins", "ab\ncd", {"up", "end", "delete"}, "abcd", 0, 2},
      {"up keeps the column when it can", "abcd\nxy", {"up"}, "abcd\nxy", 0, 2},
      {"down clamps the column", "abcd\nxy", {"up", "end", "down"}, "abcd\nxy", 1, 2},
      {"the column is kept across a short line",
       "abcd\nx\nabcd",
       {"up", "up"},
       "abcd\nx\nabcd",
       0,
       4},
      {"a horizontal move sets a new column",
       "abcd\nx\nabcd",
       {"up", "left", "up"},
       "abcd\nx\nabcd",
       0,
       0},
      {"up on the first line goes to its start", "ab", {"up"}, "ab", 0, 0},
      {"down on the last line goes to its end", "ab", {"home", "down"}, "ab", 0, 2},
      {"left wraps to the line above", "ab\ncd", {"home", "left"}, "ab\ncd", 0, 2},
      {"right wraps to the line below", "ab\ncd", {"up", "end", "right"}, "ab\ncd", 1, 0},
      {"delete to line end", "ab cd\nef", {"up", "home", "right", "ctrl+k"}, "a\nef", 0, 1},
      {"delete word back", "ab cd", {"ctrl+w"}, "ab ", 0, 3},
      {"input begin and end", "ab\ncd", {"ctrl+home", "x", "ctrl+end", "y"}, "xab\ncdy", 1, 3},
  };
  for (const auto& c : cases) {
    TextArea area = Focused();
    area.SetValue(c.start);
    area = Press(area, c.keys);
    EXPECT_EQ(area.Value(), c.value) << c.name;
    EXPECT_EQ(area.Line(), c.line) << c.name;
    EXPECT_EQ(area.Column(), c.column) << c.name;
  }
}

TEST_F(TextAreaTest, LineBreakKeyIsConfigurable) {
  TextAreaOptions options;
  // The new binding replaces enter, which then adds neither a break nor text.
  options.keyMap.insertNewline = NewBinding({"ctrl+j"});
  TextArea area = Focused(options);
  area = Press(area, {"a", "enter", "b", "ctrl+j", "c"});
  EXPECT_EQ(area.Value(), "ab\nc");
}

TEST_F(TextAreaTest, PasteKeepsLineBreaks) {
  TextArea area = Focused();
  area = area.Update(Paste("a.example.com\nb.example.com")).first;
  EXPECT_EQ(area.Value(), "a.example.com\nb.example.com");
  EXPECT_EQ(area.LineCount(), 2);
}

TEST_F(TextAreaTest, CharacterLimitCountsLineBreaks) {
  TextArea area = Focused(TextAreaOptions{.charLimit = 5});
  // Two letters, a break and two letters use up the limit of 5, so the second break and "ef" are
  // dropped.
  area = area.Update(Paste("ab\ncd\nef")).first;
  EXPECT_EQ(area.Value(), "ab\ncd");
  area = Press(area, {"enter", "x"});
  EXPECT_EQ(area.Value(), "ab\ncd");
  EXPECT_EQ(area.Length(), 5);
}

TEST_F(TextAreaTest, BlurredAreaIgnoresKeys) {
  TextArea area;
  area = Press(area, {"a", "enter"});
  EXPECT_EQ(area.Value(), "");
}

TEST_F(TextAreaTest, ViewHasHeightRowsOfTheWidth) {
  TextArea area = Focused(TextAreaOptions{.prompt = "> ", .width = 8, .height = 3});
  area.SetValue("ab\ncd");
  // The width of 8 includes the prompt, leaving six cells for text; a row below the last line
  // still gets its prompt.
  EXPECT_EQ(area.View(),
            "> ab    \n"
            "> cd    \n"
            ">       ");
}

TEST_F(TextAreaTest, ScrollsToKeepTheCursorVisible) {
  TextArea area = Focused(TextAreaOptions{.prompt = "> ", .width = 6, .height = 2});
  area.SetValue("1\n2\n3\n4");
  EXPECT_EQ(area.View(), "> 3   \n> 4   ");
  // Two ups move the cursor from the fourth line to the second, and the window shifts just far
  // enough to show it at the top.
  area = Press(area, {"up", "up"});
  EXPECT_EQ(area.View(), "> 2   \n> 3   ");
  area = Press(area, {"up"});
  EXPECT_EQ(area.View(), "> 1   \n> 2   ");
  area.SetHeight(4);
  EXPECT_EQ(area.View(), "> 1   \n> 2   \n> 3   \n> 4   ");
}

TEST_F(TextAreaTest, LongLinesScrollSideways) {
  TextArea area = Focused(TextAreaOptions{.prompt = "", .width = 4, .height = 1});
  // The cursor after "g" takes a cell of its own, so only three letters fit in the four columns.
  area.SetValue("abcdefg");
  EXPECT_EQ(area.View(), "efg ");
  area = Press(area, {"home"});
  EXPECT_EQ(area.View(), "abcd");
}

TEST_F(TextAreaTest, LineNumbersAndPlaceholder) {
  TextArea numbered =
      Focused(TextAreaOptions{.prompt = ">", .width = 8, .height = 2, .showLineNumbers = true});
  // One column goes to the prompt and three to the number, which leaves four for text.
  numbered.SetValue("ab");
  EXPECT_EQ(numbered.View(), "> 1 ab  \n>       ");

  TextArea empty =
      Focused(TextAreaOptions{.prompt = "> ", .placeholder = "host", .width = 8, .height = 2});
  EXPECT_EQ(empty.View(), "> host  \n>       ");
}

}  // namespace
}  // namespace ondra::tui::widgets
