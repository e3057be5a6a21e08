#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/keys.h"
#include "tui/style/style.h"
#include "wizard/common/vpscrollbar.h"
#include "wizard/utils/runScreen/logView.h"

namespace ondra::wizard {
namespace {

constexpr int kViewportWidth = 6;

tui::widgets::Viewport ViewportOf(int lines, int height) {
  tui::widgets::ViewportOptions options;
  options.width = kViewportWidth;
  options.height = height;
  tui::widgets::Viewport viewport(options);
  std::string content;
  for (int i = 0; i < lines; ++i) content += (i ? "\n" : "") + std::to_string(i);
  viewport.SetContent(content);
  return viewport;
}

// The scroll bar column: what each row holds right of a view this many
// cells wide.
std::vector<std::string> BarCells(const std::string& joined, int viewWidth = kViewportWidth) {
  std::vector<std::string> cells;
  std::string text = tui::style::StripAnsi(joined);
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? end : end - start);
    std::string cell = line.substr(tui::style::Truncate(line, viewWidth).size());
    while (!cell.empty() && cell.back() == ' ') cell.pop_back();
    cells.push_back(cell);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return cells;
}

struct BarCase {
  const char* label;
  int lines;
  int height;
  int offset;
  std::vector<std::string> cells;  // from the first row down
};
void PrintTo(const BarCase& c, std::ostream* os) { *os << c.label; }

class AddScrollBarTest : public ::testing::TestWithParam<BarCase> {};

TEST_P(AddScrollBarTest, TrackAndThumb) {
  const BarCase& c = GetParam();
  tui::widgets::Viewport viewport = ViewportOf(c.lines, c.height);
  viewport.SetYOffset(c.offset);
  std::vector<std::string> cells = BarCells(AddScrollBar(viewport));
  cells.resize(c.cells.size());
  EXPECT_EQ(cells, c.cells);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AddScrollBarTest,
    ::testing::Values(BarCase{"top", 10, 5, 0, {"", "░", "█", "█", "░", "░"}},
                      BarCase{"bottom", 10, 5, 5, {"", "░", "░", "░", "█", "█"}},
                      BarCase{"middle", 20, 4, 8, {"", "░", "█", "░", "░"}},
                      // The thumb never shrinks below one cell; track below is skipped
                      // when the two fill the height.
                      BarCase{"long_content", 100, 4, 96, {"", "░", "░", "░", "█", ""}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(AddScrollBarTest, NoBarWhenEverythingIsVisible) {
  tui::widgets::Viewport viewport = ViewportOf(3, 3);
  EXPECT_EQ(AddScrollBar(viewport), viewport.View());
}

TEST(AddScrollBarTest, ViewStaysBesideTheBar) {
  tui::widgets::Viewport viewport = ViewportOf(10, 5);
  std::string joined = tui::style::StripAnsi(AddScrollBar(viewport));
  EXPECT_EQ(joined.substr(0, joined.find('\n')), "0      ");
}

// A box's bar runs beside the rows inside its border: none beside the
// corners, none under the box, and the thumb reaches the last inside row
// at the end. The same for a viewport and for the log window.
TEST(AddScrollBarTest, ABoxKeepsItsBarInsideItsBorder) {
  struct Case {
    const char* label;
    int offset;
    std::vector<std::string> cells;
  };
  const Case cases[] = {{"top", 0, {"", "░", "█", "░", "░", "░", ""}},
                        {"bottom", 15, {"", "░", "░", "░", "░", "█", ""}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    tui::widgets::ViewportOptions options;
    options.width = 10;
    options.height = 7;
    options.style = tui::style::Style().SetBorder(tui::style::RoundedBorder());
    tui::widgets::Viewport box(options);
    std::string content;
    for (int i = 0; i < 20; ++i) content += (i ? "\n" : "") + std::to_string(i);
    box.SetContent(content);
    box.SetYOffset(c.offset);
    EXPECT_EQ(BarCells(AddScrollBar(box), 10), c.cells);

    runkit::LogView window;
    window.Resize(12, 7);
    runkit::LineLog log;
    for (int i = 0; i < 20; ++i) log.Append(std::to_string(i));
    window.Follow(log.size());
    if (c.offset == 0) window.Scroll(ondra::testing::Key("home"), log.size());
    EXPECT_EQ(BarCells(window.View(log), 12), c.cells);
  }
}

}  // namespace
}  // namespace ondra::wizard
