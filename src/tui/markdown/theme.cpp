/*
 * Builds the SGR sequences for a style name. ThemeFor picks a palette and FromPalette passes its
 * colours through Style; no state is kept, so each call builds the theme anew.
 */
#include "tui/markdown/theme.h"

#include "tui/style/style.h"

namespace ondra::tui::markdown::detail {
namespace {

using style::Style;

struct Palette {
  const char* titleForeground;
  const char* titleBackground;
  const char* heading;
  const char* code;
  const char* codeBackground;
  const char* codeBlock;
  const char* link;
  const char* linkText;
  const char* quiet;  // quotes, rules, table borders
};

// The values are matched to the fields by position and all have the same type, so a field added or
// moved in Palette must be moved in both tables; the compiler would not notice a swap.
constexpr Palette kDark = {"228", "63", "39", "203", "236", "244", "30", "35", "240"};
constexpr Palette kLight = {"228", "63", "27", "203", "254", "242", "36", "36", "248"};

Theme FromPalette(const Palette& p, bool underlineLinks) {
  Theme theme;
  theme.title =
      Style().Bold().Foreground(p.titleForeground).Background(p.titleBackground).TextSequence();
  theme.heading = Style().Bold().Foreground(p.heading).TextSequence();
  theme.emphasis = Style().Italic().TextSequence();
  theme.strong = Style().Bold().TextSequence();
  theme.code = Style().Foreground(p.code).Background(p.codeBackground).TextSequence();
  theme.codeBlock = Style().Foreground(p.codeBlock).TextSequence();
  theme.link = Style().Foreground(p.link).Underline(underlineLinks).TextSequence();
  theme.linkText = Style().Foreground(p.linkText).Bold().TextSequence();
  theme.quote = Style().Foreground(p.quiet).TextSequence();
  theme.bullet = "";
  theme.rule = Style().Foreground(p.quiet).TextSequence();
  theme.tableBorder = Style().Foreground(p.quiet).TextSequence();
  return theme;
}

}  // namespace

Theme ThemeFor(const Options& options) {
  switch (options.style) {
    case StyleName::Dark:
      return FromPalette(kDark, options.underlineLinks);
    case StyleName::Light:
      return FromPalette(kLight, options.underlineLinks);
    // Plain leaves the switch and gets a Theme whose strings are all empty, so everything is
    // unstyled.
    case StyleName::Plain:
      break;
  }
  return {};
}

}  // namespace ondra::tui::markdown::detail
