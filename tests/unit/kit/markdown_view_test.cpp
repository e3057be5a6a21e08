/*
 * Renders Markdown into a page of fixed height for the terminal and checks its rows, its width and
 * its styles. ViewLines cuts the page into rows after the styles are stripped, so rows and widths
 * can be compared with the screen size. The last test looks at the renderer alone, with its wrap
 * width and its handling of single line breaks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tui/style/style.h"
#include "wizard/utils/markdownView.h"

namespace ondra::wizard {
namespace {

// A text ending in a line break gives an empty last row, which callers have to drop before
// counting.
std::vector<std::string> ViewLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

const char* const kPage =
    "# Installation method\n\n"
    "Choose how Kolvex is installed. This sentence is long enough to be wrapped at a narrow "
    "terminal width, several times over.\n\n"
    "- first point\n- second point\n\n"
    "See [the documentation](https://docs.example.com).\n";

struct SizeCase {
  const char* label;
  ScreenSize size;
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.label; }

class MarkdownViewPortTest : public ::testing::TestWithParam<SizeCase> {};

// The height follows the screen, not the text: 30 rows give 25, 12 give 7 and 8 give 3. A short
// page is therefore filled up and a long one is cut.
TEST_P(MarkdownViewPortTest, FillsTheScreenLessFiveRows) {
  ScreenSize size = GetParam().size;
  std::string page = MarkdownViewPort(kPage, size);
  ASSERT_FALSE(page.empty());
  EXPECT_EQ(page.back(), '\n');
  std::vector<std::string> lines = ViewLines(tui::style::StripAnsi(page));
  lines.pop_back();  // after the final line break
  EXPECT_EQ(lines.size(), static_cast<size_t>(size.height - 5));
  for (const std::string& line : lines) {
    EXPECT_LE(tui::style::Width(line), size.width) << line;
  }
  // No margin and no blank first row: the heading starts the page.
  EXPECT_NE(lines.front().find("Installation method"), std::string::npos) << lines.front();
}

INSTANTIATE_TEST_SUITE_P(Sizes, MarkdownViewPortTest,
                         ::testing::Values(SizeCase{"standard", {100, 30}},
                                           SizeCase{"narrow", {30, 12}},
                                           SizeCase{"short", {80, 8}}),
                         [](const auto& info) { return std::string(info.param.label); });

// Styles are written out under the true colour profile, so an underline would appear as its escape
// sequence in the raw page. The page is searched unstripped for that reason.
TEST(MarkdownViewPortTest, LinksAreNotUnderlined) {
  tui::style::Profile before = tui::style::ColorProfile();
  tui::style::SetColorProfile(tui::style::Profile::TrueColor);
  std::string page = MarkdownViewPort("[docs](https://docs.example.com)\n", {60, 10});
  tui::style::SetColorProfile(before);
  EXPECT_NE(tui::style::StripAnsi(page).find("docs"), std::string::npos);
  EXPECT_EQ(page.find("\x1b[4m"), std::string::npos) << page;
}

// Markdown normally joins two such lines into one paragraph, but this renderer has to keep them
// apart. The wrap width is 40 - 5 = 35, and the count of two also rules out blank rows around the
// text.
TEST(InitRendererTest, KeepsLineBreaksAndWrapsFiveColumnsIn) {
  tui::markdown::Renderer renderer = InitRenderer(40);
  EXPECT_EQ(renderer.options().wordWrap, 35);
  EXPECT_EQ(renderer.options().style, tui::markdown::StyleName::Plain);
  Result<std::string> text = renderer.Render("primary: a.b\nreplica: c.d\n");
  ASSERT_TRUE(text.has_value());
  std::vector<std::string> lines = ViewLines(tui::style::StripAnsi(*text));
  ASSERT_EQ(lines.size(), 2u) << *text;
  EXPECT_NE(lines[0].find("primary: a.b"), std::string::npos);
  EXPECT_NE(lines[1].find("replica: c.d"), std::string::npos);
}

}  // namespace
}  // namespace ondra::wizard
