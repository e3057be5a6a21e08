/*
 * Holds two tables of named key bindings and arranges the ones a screen asks for into its short
 * and full help. The tables are built on first use and shared read-only; CreateKeyMap copies
 * bindings out of them, finding the screen's names through BindingNamed and placing them in
 * columns around the toggle bindings. StyleHelpMenu prepares the widget's look separately, and
 * HeaderWord turns a workflow path into the word that opens a title.
 */
#include "wizard/components/kx/toggleControls/keyBindings.h"

#include <array>

namespace ondra::wizard::toggleControls {

namespace {

// Blanks in front of the navigation key texts line them up with the
// seven-character texts of the control keys ("CTRL+K:").
const char* const kArrowsKey = "    ↑↓:";

// The decoder names page keys "pgup"/"pgdown"; both spellings are bound so
// the binding fires whichever name a key source uses.
BindingTable MakeScreenBindings() {
  using tui::widgets::NewBinding;
  return {
      {"Blank", NewBinding({""}, "", "")},
      {"UpDownNav", NewBinding({"up", "down"}, kArrowsKey, "navigate")},
      {"TabNav", NewBinding({"tab"}, "   TAB:", "navigate")},
      {"Scroll", NewBinding({"pageup", "pagedown", "pgup", "pgdown"}, kArrowsKey, "scroll")},
      {"Continue", NewBinding({"enter"}, "ENTER:", "continue")},
      {"Next", NewBinding({"ctrl+n"}, "CTRL+N:", "next")},
      {"Browse", NewBinding({"ctrl+f"}, "CTRL+F:", "browse files")},
      {"Back", NewBinding({"ctrl+b"}, "CTRL+B:", "back")},
      {"Exit", NewBinding({"ctrl+e"}, "CTRL+E:", "exit")},
      {"Retry", NewBinding({"ctrl+r"}, "CTRL+R:", "retry")},
      {"Warning", NewBinding({"ctrl+w"}, "CTRL+W:", "warning")},
      {"Details", NewBinding({"ctrl+d"}, "CTRL+D:", "show details")},
      {"Check", NewBinding({"ctrl+t"}, "CTRL+T:", "check")},
  };
}

BindingTable MakeToggleBindings() {
  using tui::widgets::NewBinding;
  return {
      {"ShowShortcuts", NewBinding({"ctrl+k"}, "CTRL+K:", "show keyboard shortcuts")},
      {"HideShortcuts", NewBinding({"ctrl+k"}, "CTRL+K:", "hide keyboard shortcuts")},
      {"Help", NewBinding({"ctrl+h"}, "CTRL+H:", "help")},
  };
}

// Eight names always find a place: two take the top of the first two columns, and the last three
// columns alone have room for the other six.
constexpr size_t kMaxNames = 8;
constexpr size_t kColumnRoom = 2;

}  // namespace

const BindingTable& ToggleBindings() {
  // A function-local static is built once, even with several threads, and the reference stays
  // valid until the program ends.
  static const BindingTable table = MakeToggleBindings();
  return table;
}

const BindingTable& ScreenBindings() {
  static const BindingTable table = MakeScreenBindings();
  return table;
}

Binding BindingNamed(const std::string& name) {
  for (const BindingTable* table : {&ScreenBindings(), &ToggleBindings()}) {
    auto it = table->find(name);
    if (it != table->end()) return it->second;
  }
  return Binding{{}, "", "", true};
}

KeyMap CreateKeyMap(const std::vector<std::string>& names, std::optional<bool> hideHelp) {
  const BindingTable& toggles = ToggleBindings();
  // at throws when a name is missing, so renaming a table entry means changing these lookups too.
  const Binding& blank = ScreenBindings().at("Blank");
  KeyMap keyMap;
  // The blanks hold the top row for the first two names. With no names given they still keep
  // "HideShortcuts" on the second row.
  std::array<std::vector<Binding>, 5> columns{
      std::vector<Binding>{blank, toggles.at("HideShortcuts")}, std::vector<Binding>{blank}};
  keyMap.ShortHelpContent.push_back(toggles.at("ShowShortcuts"));
  // "HideShortcuts" gets no entry of its own here: it has the same key, "ctrl+k".
  keyMap.Bindings.emplace("ShowShortcuts", toggles.at("ShowShortcuts"));
  if (!hideHelp.value_or(false)) {
    columns[1].push_back(toggles.at("Help"));
    keyMap.ShortHelpContent.push_back(toggles.at("Help"));
    keyMap.Bindings.emplace("Help", toggles.at("Help"));
  }

  // For "UpDownNav", "Continue", "Back", "Exit" the first column is UpDownNav over HideShortcuts,
  // the second Continue over Help, the third Back over Exit. With hideHelp, Back moves up under
  // Continue and Exit starts the third column.
  for (size_t i = 0; i < names.size() && i < kMaxNames; ++i) {
    Binding binding = BindingNamed(names[i]);
    if (i < 2) {
      columns[i][0] = std::move(binding);
      continue;
    }
    for (size_t c = 1; c < columns.size(); ++c) {
      if (columns[c].size() < kColumnRoom) {
        columns[c].push_back(std::move(binding));
        // Needed because binding has been moved from; going on would add an emptied one to the
        // next column.
        break;
      }
    }
  }

  keyMap.FullHelpContent = {columns[0], columns[1]};
  // Columns fill from left to right, so dropping the empty ones leaves no gap.
  for (size_t c = 2; c < columns.size(); ++c) {
    if (!columns[c].empty()) keyMap.FullHelpContent.push_back(columns[c]);
  }
  return keyMap;
}

tui::widgets::Help StyleHelpMenu() {
  tui::widgets::HelpOptions options;
  options.showAll = true;
  options.shortSeparator = "  ";
  options.fullSeparator = "  ";
  // An empty adaptive colour leaves keys and descriptions in the terminal's
  // own colour, readable on any background.
  tui::style::Style plain = tui::style::Style().Foreground(tui::style::Color::Adaptive("", ""));
  options.styles.shortKey = plain;
  options.styles.shortDesc = plain;
  options.styles.shortSeparator = plain;
  options.styles.fullKey = plain;
  options.styles.fullDesc = plain;
  return tui::widgets::Help(std::move(options));
}

const std::map<std::string, std::string>& HeaderWords() {
  static const std::map<std::string, std::string> words{{"install", "Install"},
                                                        {"upgrade", "Upgrade"}};
  return words;
}

std::string HeaderWord(const std::string& path) {
  // find leaves an unknown path such as "convert" to be returned unchanged, where at would throw.
  auto it = HeaderWords().find(path);
  return it == HeaderWords().end() ? path : it->second;
}

}  // namespace ondra::wizard::toggleControls
