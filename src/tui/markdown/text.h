#pragma once

// Text as Markdown hands it over, made safe and plain for the terminal.

#include <string>
#include <string_view>

namespace ondra::tui::markdown::detail {

// Appends text with tabs expanded and control characters (C0 other than the
// line feed, DEL, and C1) dropped, so that no escape sequence reaches the
// terminal from the document.
void AppendSafe(std::string& out, std::string_view text);

// Appends the character an HTML entity ("&amp;", "&#233;", "&#x1F600;")
// names; an unknown entity is appended as written.
void AppendEntity(std::string& out, std::string_view entity);

}  // namespace ondra::tui::markdown::detail
