#include "wizard/utils/markdownView.h"

#include <algorithm>

#include "tui/style/style.h"
#include "tui/widgets/viewport.h"
#include "wizard/common/vpscrollbar.h"

namespace ondra::wizard {

namespace {

// Rows the help page leaves for the title, its underline and the footer.
constexpr int kHelpPageChromeRows = 5;
// Columns InitRenderer keeps free at the right of the wrapped text.
constexpr int kRendererSlack = 5;
// A scrolling help page gives up the bar's column (one blank column more
// would cut addresses that fill the line), and a row: the bar runs from one
// row below the text's top to one row below its end. (The bar's text ends
// with a line break, which the join turns into one more row, blank; the
// page drops it.)
constexpr int kScrollBarColumns = 1;
constexpr int kScrollBarExtraRows = 1;

// The page in the help style at this width, without its first line break.
Result<std::string> RenderPage(std::string_view markdown, int width) {
  tui::markdown::Options options;
  options.style = tui::markdown::StandardStyleFor(tui::style::HasDarkBackground());
  options.wordWrap = width;
  options.margin = 0;
  options.underlineLinks = false;
  Result<std::string> rendered = tui::markdown::Render(markdown, options);
  if (rendered && !rendered->empty() && rendered->front() == '\n') rendered->erase(0, 1);
  return rendered;
}

tui::widgets::Viewport PageViewport(std::string_view page, int width, int height) {
  tui::widgets::ViewportOptions options;
  options.width = width;
  options.height = std::max(0, height);
  tui::widgets::Viewport viewport(options);
  viewport.SetContent(page);
  return viewport;
}

// The page without the line breaks that end it: they show nothing, and a
// scrolling page would otherwise scroll on into blank rows.
std::string_view Trimmed(std::string_view page) {
  while (!page.empty() && page.back() == '\n') page.remove_suffix(1);
  return page;
}

int LineCount(std::string_view page) {
  page = Trimmed(page);
  return static_cast<int>(std::count(page.begin(), page.end(), '\n')) + 1;
}

}  // namespace

std::string MarkdownViewPort(std::string_view markdown) {
  return MarkdownViewPort(markdown, CurrentScreenSize());
}

std::string MarkdownViewPort(std::string_view markdown, ScreenSize size) {
  Result<std::string> page = RenderPage(markdown, size.width);
  if (!page) return page.error().message();
  return PageViewport(*page, size.width, size.height - kHelpPageChromeRows).View() + "\n";
}

HelpPageBody::HelpPageBody(std::string_view markdown, ScreenSize size) {
  Result<std::string> page = RenderPage(markdown, size.width);
  if (!page) {
    error_ = page.error().message();
    return;
  }
  const int rows = size.height - kHelpPageChromeRows;
  viewport_ = PageViewport(*page, size.width, rows);
  const int barredRows = rows - kScrollBarExtraRows;
  if (LineCount(*page) <= rows || barredRows < 1) return;
  Result<std::string> narrower = RenderPage(markdown, size.width - kScrollBarColumns);
  if (!narrower) return;
  viewport_ = PageViewport(Trimmed(*narrower), size.width - kScrollBarColumns, barredRows);
  scrolls_ = true;
}

std::string HelpPageBody::View() const {
  if (error_) return *error_;
  if (!scrolls_) return viewport_.View() + "\n";
  std::string page = AddScrollBar(viewport_);
  const auto lastRow = page.rfind('\n');
  if (lastRow != std::string::npos &&
      page.find_first_not_of(' ', lastRow + 1) == std::string::npos) {
    page.erase(lastRow);
  }
  return page + "\n";
}

tui::markdown::Renderer InitRenderer(int width) {
  tui::markdown::Options options;
  options.style = tui::markdown::StyleName::Plain;
  options.wordWrap = width - kRendererSlack;
  options.margin = 0;
  options.preserveNewLines = true;
  return tui::markdown::Renderer(options);
}

}  // namespace ondra::wizard
