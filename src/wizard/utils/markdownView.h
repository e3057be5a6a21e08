#pragma once

// Markdown pages inside the wizard: the help page body and the renderer of
// the upgrade summaries.

#include <optional>
#include <string>
#include <string_view>

#include "tui/markdown/markdown.h"
#include "tui/widgets/viewport.h"
#include "wizard/utils/layout.h"

namespace ondra::wizard {

// A help page body: the Markdown rendered in the standard style for the
// terminal's background, wrapped at the width with no margin and links not
// underlined, shown in a viewport as wide as the screen and five rows less
// high, followed by a line break. A rendering failure gives the error's text.
std::string MarkdownViewPort(std::string_view markdown);
std::string MarkdownViewPort(std::string_view markdown, ScreenSize size);

// The help page body as a screen shows it, so that a page longer than the
// screen can still be read to its end. A page that fits is exactly
// MarkdownViewPort's. A longer one is wrapped one column narrower and shown
// one row less high with the kit's scroll bar beside it: the bar starts one
// row down and ends one row below the text, so page and bar take the rows
// the page alone would.
class HelpPageBody {
 public:
  HelpPageBody(std::string_view markdown, ScreenSize size);

  // The page is longer than its viewport: the scroll keys have work to do.
  bool Scrolls() const { return scrolls_; }
  // Lines scrolled past at the top; SetOffset keeps it between the top and
  // the last full view.
  int Offset() const { return viewport_.YOffset(); }
  void SetOffset(int offset) { viewport_.SetYOffset(offset); }
  tui::widgets::Viewport& Viewport() { return viewport_; }

  // The body for PrintWithLayout, ending with a line break.
  std::string View() const;

 private:
  std::optional<std::string> error_;
  tui::widgets::Viewport viewport_;
  bool scrolls_ = false;
};

// A renderer without colours that keeps the text's own line breaks and
// wraps at width - 5 columns.
tui::markdown::Renderer InitRenderer(int width);

}  // namespace ondra::wizard
