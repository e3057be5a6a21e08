#pragma once

// What the colour profile and background detection read, gathered so that the
// decision itself is a plain function of it.

#include <optional>
#include <string>

#include "tui/style/style.h"

namespace ondra::tui::style::detail {

struct TerminalEnvironment {
  std::optional<std::string> term, colorTerm, noColor, colorFgBg;
  bool outputIsTerminal = false;
};

TerminalEnvironment ReadTerminalEnvironment();
Profile ProfileFor(const TerminalEnvironment& environment);
bool DarkBackgroundFor(const TerminalEnvironment& environment);

}  // namespace ondra::tui::style::detail
