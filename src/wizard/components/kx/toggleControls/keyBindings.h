#pragma once

// The wizard's named key bindings and the help bar built from them. Every
// screen names the bindings it offers; CreateKeyMap turns those names into
// the key map its help widget draws, so all screens lay their keys out alike.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tui/widgets/help.h"
#include "tui/widgets/key.h"

namespace ondra::wizard::toggleControls {

using tui::widgets::Binding;
using BindingTable = std::map<std::string, Binding>;

// "ShowShortcuts", "HideShortcuts" (both "ctrl+k") and "Help" ("ctrl+h").
const BindingTable& ToggleBindings();

// The thirteen screen bindings: "Blank", "UpDownNav", "TabNav", "Scroll",
// "Continue", "Next", "Browse", "Back", "Exit", "Retry", "Warning", "Details",
// "Check".
const BindingTable& ScreenBindings();

// The binding of that name from either table; a binding without keys (never
// fires, left out of the help bar) when no table has it.
Binding BindingNamed(const std::string& name);

// What the help widget draws: a one-line short help and a full help in
// columns. Bindings holds the toggle bindings in use.
struct KeyMap {
  BindingTable Bindings;
  std::vector<Binding> ShortHelpContent;
  std::vector<std::vector<Binding>> FullHelpContent;

  const std::vector<Binding>& ShortHelp() const { return ShortHelpContent; }
  const std::vector<std::vector<Binding>>& FullHelp() const { return FullHelpContent; }
};

// names are screen-binding names in display order; at most eight are shown.
// Column one carries the first name above "HideShortcuts", column two the
// second (above "Help" unless hideHelp), further names fill columns two to
// five two by two.
KeyMap CreateKeyMap(const std::vector<std::string>& names, std::optional<bool> hideHelp = {});

// The help widget every screen keeps: full help shown, two-blank separators,
// keys and descriptions in the terminal's own colour.
tui::widgets::Help StyleHelpMenu();

// Workflow header words: "install" -> "Install", "upgrade" -> "Upgrade".
const std::map<std::string, std::string>& HeaderWords();
// The header word of a workflow path; the path itself when it has none.
std::string HeaderWord(const std::string& path);

}  // namespace ondra::wizard::toggleControls
