#pragma once

// The help bar: a one-line short help or a full help laid out in columns,
// drawn from key bindings and cut to the bar's width.

#include <string>
#include <vector>

#include "tui/style/style.h"
#include "tui/widgets/key.h"

namespace ondra::tui::widgets {

struct HelpStyles {
  style::Style ellipsis{};
  style::Style shortKey{};
  style::Style shortDesc{};
  style::Style shortSeparator{};
  style::Style fullKey{};
  style::Style fullDesc{};
  style::Style fullSeparator{};
};

// Greys that read on dark and light backgrounds alike.
HelpStyles DefaultHelpStyles();

struct HelpOptions {
  int width = 0;  // cells; 0 means no limit
  bool showAll = false;
  std::string shortSeparator = " • ";
  std::string fullSeparator = "    ";
  std::string ellipsis = "…";
  HelpStyles styles = DefaultHelpStyles();
};

class Help {
 public:
  explicit Help(HelpOptions options = {}) : options_(std::move(options)) {}

  HelpOptions& Options() { return options_; }
  const HelpOptions& Options() const { return options_; }
  int Width() const { return options_.width; }
  void SetWidth(int width) { options_.width = width; }
  bool ShowAll() const { return options_.showAll; }
  void SetShowAll(bool showAll) { options_.showAll = showAll; }

  // View draws any key map offering ShortHelp() (a list of bindings) and
  // FullHelp() (a list of columns), choosing by the ShowAll flag.
  template <typename KeyMap>
  std::string View(const KeyMap& keyMap) const {
    return options_.showAll ? FullHelpView(keyMap.FullHelp()) : ShortHelpView(keyMap.ShortHelp());
  }

  // One line: "key desc" pairs joined by the short separator. Disabled
  // bindings are skipped; a pair that would pass the width is replaced by
  // the ellipsis (when the ellipsis itself still fits).
  std::string ShortHelpView(const std::vector<Binding>& bindings) const;

  // Columns of keys and descriptions side by side, joined by the full
  // separator. A column whose bindings are all disabled is skipped; a column
  // that would pass the width is replaced by the ellipsis.
  std::string FullHelpView(const std::vector<std::vector<Binding>>& columns) const;

 private:
  bool Fits(int used, int extra) const;
  std::string EllipsisIfFits(int used) const;

  HelpOptions options_;
};

}  // namespace ondra::tui::widgets
