#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tui/renderer.h"

namespace ondra::tui {
namespace {

// Rows written as cells are all a console shows: a row left out keeps what
// an earlier frame put there, so every row that differs must be listed.
TEST(RendererRows, EveryRowThatDiffersIsWrittenAndNoOther) {
  Renderer renderer(true);
  renderer.Resize(20, 5);
  struct RowStep {
    const char* name;
    const char* view;
    std::vector<int> rows;
    bool resize = false;
    bool clear = false;
  };
  for (const auto& step : std::vector<RowStep>{
           {"the first frame blanks the whole window", "a\nb", {0, 1, 2, 3, 4}},
           {"one line changed", "a\nB", {1}},
           {"the same frame", "a\nB", {}},
           {"a line added", "a\nB\nc", {2}},
           {"lines gone are blanked", "x", {0, 1, 2}},
           {"after a resize, everything", "x", {0, 1, 2, 3, 4}, true},
           {"after a clear, everything", "x", {0, 1, 2, 3, 4}, false, true},
           {"a view taller than the window keeps its top rows",
            "1\n2\n3\n4\n5\n6\n7",
            {0, 1, 2, 3, 4}},
       }) {
    SCOPED_TRACE(step.name);
    if (step.resize) renderer.Resize(20, 5);
    if (step.clear) renderer.ClearScreen();
    EXPECT_EQ(renderer.FrameRows(step.view), step.rows);
  }
  EXPECT_EQ(renderer.lines(), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
}

TEST(RendererRows, LinesAreCutToTheWidthAsForSequences) {
  Renderer renderer(true);
  renderer.Resize(4, 3);
  renderer.FrameRows("abcdefgh\n\u2705\u2705\u2705");
  EXPECT_EQ(renderer.lines(), (std::vector<std::string>{"abcd", "\u2705\u2705"}));
}

}  // namespace
}  // namespace ondra::tui
