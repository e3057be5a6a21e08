#include "wizard/utils/markdownView.h"

#include <algorithm>

#include "tui/style/style.h"
#include "tui/widgets/viewport.h"

namespace ondra::wizard {

namespace {

// Rows the help page leaves for the title, its underline and the footer.
constexpr int kHelpPageChromeRows = 5;
// Columns InitRenderer keeps free at the right of the wrapped text.
constexpr int kRendererSlack = 5;

}  // namespace

std::string MarkdownViewPort(std::string_view markdown) {
  return MarkdownViewPort(markdown, CurrentScreenSize());
}

std::string MarkdownViewPort(std::string_view markdown, ScreenSize size) {
  tui::markdown::Options options;
  options.style = tui::markdown::StandardStyleFor(tui::style::HasDarkBackground());
  options.wordWrap = size.width;
  options.margin = 0;
  options.underlineLinks = false;
  Result<std::string> rendered = tui::markdown::Render(markdown, options);
  if (!rendered) return rendered.error().message();

  std::string_view text = *rendered;
  if (!text.empty() && text.front() == '\n') text.remove_prefix(1);

  tui::widgets::ViewportOptions viewportOptions;
  viewportOptions.width = size.width;
  viewportOptions.height = std::max(0, size.height - kHelpPageChromeRows);
  tui::widgets::Viewport viewport(viewportOptions);
  viewport.SetContent(text);
  return viewport.View() + "\n";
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
