/*
 * Renders frames and plays the returned bytes into a virtual terminal, so the tests can check both
 * what was sent and what a user would see. The renderer remembers the previous frame and sends
 * only differences, so the bytes of each frame must reach the screen in order. Most tests own the
 * whole window; the last one redraws below text that is already there.
 */
#include "tui/renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/virtual_screen.h"
#include "tui/style/style.h"

namespace ondra::tui {
namespace {

std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
  return text;
}

class RendererTest : public testing::Test {
 protected:
  // Both sides start at 40 by 10. A test that resizes one must resize the other, or the bytes
  // would be laid out for a different screen.
  RendererTest() : renderer_(true), screen_(40, 10) { renderer_.Resize(40, 10); }
  std::string Draw(const std::vector<std::string>& lines) {
    std::string bytes = renderer_.Frame(Join(lines));
    screen_.Write(bytes);
    return bytes;
  }
  Renderer renderer_;
  e2e::VirtualScreen screen_;
};

TEST_F(RendererTest, OnlyChangedLinesAreWritten) {
  Draw({"alpha", "bravo", "charlie", "delta"});
  struct Case {
    std::vector<std::string> next;
    std::vector<std::string> written;
    std::vector<std::string> kept;
  };
  // The steps build on each other: each frame is compared with the one before it. In the third,
  // two lines remain of five and neither is sent again, yet the screen text shows that the other
  // three were blanked.
  for (const auto& c : std::vector<Case>{
           {{"alpha", "BRAVO", "charlie", "delta"}, {"BRAVO"}, {"alpha", "charlie", "delta"}},
           {{"alpha", "BRAVO", "charlie", "delta", "echo"},
            {"echo"},
            {"alpha", "BRAVO", "charlie"}},
           {{"alpha", "BRAVO"}, {}, {"alpha", "BRAVO"}},
           {{"x"}, {"x"}, {}},
       }) {
    std::string bytes = Draw(c.next);
    for (const auto& line : c.written) EXPECT_NE(bytes.find(line), std::string::npos) << line;
    for (const auto& line : c.kept) EXPECT_EQ(bytes.find(line), std::string::npos) << line;
    EXPECT_EQ(screen_.Text(), Join(c.next));
  }
}

TEST_F(RendererTest, SameFrameWritesNothing) {
  Draw({"one", "two"});
  EXPECT_EQ(Draw({"one", "two"}), "");
}

TEST_F(RendererTest, ResizeAndClearRepaintEverything) {
  Draw({"one", "two"});
  renderer_.Resize(30, 10);
  screen_.Resize(30, 10);
  std::string bytes = Draw({"one", "two"});
  EXPECT_NE(bytes.find("one"), std::string::npos);
  EXPECT_NE(bytes.find("two"), std::string::npos);
  // Written behind the renderer's back on row 5. The next frame equals the last one, so without
  // ClearScreen nothing would be sent and the garbage would stay.
  screen_.Write("\x1b[5;1Hgarbage");
  renderer_.ClearScreen();
  Draw({"one", "two"});
  EXPECT_EQ(screen_.Text(), "one\ntwo");
}

TEST_F(RendererTest, WideLinesAreCutToTheWidth) {
  std::string wide;
  for (int i = 0; i < 30; ++i) wide += "✅";
  std::string cjk;
  for (int i = 0; i < 30; ++i) cjk += "世";
  Draw({std::string(60, 'x'), wide, cjk, "ok ❌ done"});
  EXPECT_EQ(screen_.Line(0), std::string(40, 'x'));
  EXPECT_LE(style::Width(screen_.Line(1)), 40);
  EXPECT_GE(style::Width(screen_.Line(1)), 39);
  // Each character takes two cells and three bytes, so 40 cells hold 20 characters, or 60 bytes.
  EXPECT_EQ(screen_.Line(2).size(), 20u * 3) << "twenty two-cell characters";
  EXPECT_EQ(screen_.Line(3), "ok ❌ done");
  EXPECT_EQ(screen_.Line(4), "");
}

TEST_F(RendererTest, TallViewsKeepTheirTopLines) {
  std::vector<std::string> lines;
  for (int i = 0; i < 15; ++i) lines.push_back("line " + std::to_string(i));
  Draw(lines);
  EXPECT_EQ(screen_.Line(0), "line 0");
  EXPECT_EQ(screen_.Line(9), "line 9");
}

TEST(NormalScreenRendererTest, RedrawsInPlaceAndLeavesTheCursorBelow) {
  e2e::VirtualScreen screen(40, 10);
  screen.Write("$ run\r\n");
  Renderer renderer(false);
  renderer.Resize(40, 10);
  screen.Write(renderer.Frame("count 1\nhelp"));
  screen.Write(renderer.Frame("count 2\nhelp"));
  screen.Write(renderer.Frame("count 3\nhelp\nmore"));
  // The frame shrinks from three lines to one, so "help" and "more" must vanish while "$ run"
  // above stays.
  screen.Write(renderer.Frame("count 4"));
  screen.Write(renderer.Finish());
  screen.Write("$ ");
  EXPECT_EQ(screen.Text(), "$ run\ncount 4\n$");
}

}  // namespace
}  // namespace ondra::tui
