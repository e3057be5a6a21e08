#pragma once

// Markdown to styled terminal text. Parsing is md4c's (CommonMark with
// tables and permissive autolinks); the layout is ours: word wrap at a width,
// a left margin, nested lists and quotes as line prefixes, tables cut to the
// width. Text is treated as data: control characters in it (escape sequences
// included) are dropped, so a document cannot drive the terminal.

#include <string>
#include <string_view>

#include "base/error.h"

namespace ondra::tui::markdown {

// Dark and Light are the standard styles for the two terminal backgrounds;
// Plain uses no colours or attributes at all.
enum class StyleName { Dark, Light, Plain };

// The standard style for the background: Dark when dark is true.
StyleName StandardStyleFor(bool dark);

struct Options {
  StyleName style = StyleName::Dark;
  int wordWrap = 80;  // cells per line, margin included; 0 or less: no wrapping
  int margin = 2;     // blank cells before every line (and kept free at the right)
  bool underlineLinks = true;
  bool preserveNewLines = false;  // soft line breaks become real ones
};

class Renderer {
 public:
  explicit Renderer(Options options = {}) : options_(options) {}

  // The rendered text: lines joined with "\n", no leading or trailing break.
  Result<std::string> Render(std::string_view markdown) const;
  const Options& options() const { return options_; }

 private:
  Options options_;
};

Result<std::string> Render(std::string_view markdown, const Options& options);

}  // namespace ondra::tui::markdown
