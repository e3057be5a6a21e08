#pragma once

// The SGR sequences of a Markdown style, computed once per rendering for the
// colour profile in effect. An empty sequence means "unstyled".

#include <string>

#include "tui/markdown/markdown.h"

namespace ondra::tui::markdown::detail {

struct Theme {
  std::string title;  // first-level heading
  std::string heading;
  std::string emphasis;
  std::string strong;
  std::string code;
  std::string codeBlock;
  std::string link;      // the address
  std::string linkText;  // the words of a link
  std::string quote;     // the bar before quoted lines
  std::string bullet;
  std::string rule;
  std::string tableBorder;
};

Theme ThemeFor(const Options& options);

}  // namespace ondra::tui::markdown::detail
