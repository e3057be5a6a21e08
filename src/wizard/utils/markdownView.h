#pragma once

// Markdown pages inside the wizard: the help page body and the renderer of
// the upgrade summaries.

#include <string>
#include <string_view>

#include "tui/markdown/markdown.h"
#include "wizard/utils/layout.h"

namespace ondra::wizard {

// A help page body: the Markdown rendered in the standard style for the
// terminal's background, wrapped at the width with no margin and links not
// underlined, shown in a viewport as wide as the screen and five rows less
// high, followed by a line break. A rendering failure gives the error's text.
std::string MarkdownViewPort(std::string_view markdown);
std::string MarkdownViewPort(std::string_view markdown, ScreenSize size);

// A renderer without colours that keeps the text's own line breaks and
// wraps at width - 5 columns.
tui::markdown::Renderer InitRenderer(int width);

}  // namespace ondra::wizard
