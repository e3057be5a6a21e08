/*
 * Checks how a list of binding names becomes the columns of a shortcut menu, and pins the keys and
 * texts of the two binding tables behind it. Bindings in a finished key map no longer carry their
 * table names, so NameOf looks each one up again by its contents and Names turns whole columns
 * back into names that can be compared. The other tests cover the look of the help bar and the
 * capitalised header words.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tui/style/style.h"
#include "wizard/components/kx/toggleControls/keyBindings.h"

namespace ondra::wizard::toggleControls {
namespace {

using Column = std::vector<std::string>;

// Compares the three parts the tests rely on: the keys that fire the binding and the two texts
// shown for it.
bool SameBinding(const Binding& a, const Binding& b) {
  return a.keys == b.keys && a.helpKey == b.helpKey && a.helpDesc == b.helpDesc;
}

// The table name of a binding, so key maps compare as the names screens use.
std::string NameOf(const Binding& binding) {
  // The screen table is searched first, so a binding that stood in both tables would get its
  // screen name. One found in neither becomes "?", which no expected column contains, so the
  // comparison fails visibly.
  for (const BindingTable* table : {&ScreenBindings(), &ToggleBindings()}) {
    for (const auto& [name, entry] : *table) {
      if (SameBinding(entry, binding)) return name;
    }
  }
  return "?";
}

Column Names(const std::vector<Binding>& bindings) {
  Column names;
  for (const Binding& binding : bindings) names.push_back(NameOf(binding));
  return names;
}

std::vector<Column> Names(const std::vector<std::vector<Binding>>& columns) {
  std::vector<Column> names;
  for (const auto& column : columns) names.push_back(Names(column));
  return names;
}

// The names a screen asks for and the layout expected from them. Each inner list of full is one
// column, read from top to bottom.
struct KeyMapCase {
  const char* label;
  std::vector<std::string> names;
  bool hideHelp;
  std::vector<Column> full;
  Column shortHelp;
};
void PrintTo(const KeyMapCase& c, std::ostream* os) { *os << c.label; }

class CreateKeyMapTest : public ::testing::TestWithParam<KeyMapCase> {};

// Hiding help must take the binding out of the map as well as out of both menus, while the entry
// that shows the shortcuts stays in either way.
TEST_P(CreateKeyMapTest, LaysNamesOutInColumns) {
  const KeyMapCase& c = GetParam();
  KeyMap keyMap = CreateKeyMap(c.names, c.hideHelp);
  EXPECT_EQ(Names(keyMap.FullHelp()), c.full);
  EXPECT_EQ(Names(keyMap.ShortHelp()), c.shortHelp);
  EXPECT_EQ(keyMap.Bindings.count("Help"), c.hideHelp ? 0u : 1u);
  EXPECT_EQ(keyMap.Bindings.count("ShowShortcuts"), 1u);
}

// Columns hold two entries. HideShortcuts closes the first and Help the second, and the names fill
// the places left; Blank stands in when there are too few names. Eight names and the two controls
// make five full columns. With help hidden its place goes to the next name, so eight names and one
// control make nine entries and the last column holds one. The ninth name, "Warning", is dropped
// in both cases.
INSTANTIATE_TEST_SUITE_P(
    Cases, CreateKeyMapTest,
    ::testing::Values(
        KeyMapCase{"choice_screen",
                   {"UpDownNav", "Continue", "Back", "Exit"},
                   false,
                   {{"UpDownNav", "HideShortcuts"}, {"Continue", "Help"}, {"Back", "Exit"}},
                   {"ShowShortcuts", "Help"}},
        KeyMapCase{"choice_screen_help_hidden",
                   {"UpDownNav", "Continue", "Back", "Exit"},
                   true,
                   {{"UpDownNav", "HideShortcuts"}, {"Continue", "Back"}, {"Exit"}},
                   {"ShowShortcuts"}},
        KeyMapCase{"no_names",
                   {},
                   false,
                   {{"Blank", "HideShortcuts"}, {"Blank", "Help"}},
                   {"ShowShortcuts", "Help"}},
        KeyMapCase{"one_name",
                   {"Continue"},
                   false,
                   {{"Continue", "HideShortcuts"}, {"Blank", "Help"}},
                   {"ShowShortcuts", "Help"}},
        KeyMapCase{"names_after_the_eighth_are_ignored",
                   {"UpDownNav", "Continue", "Back", "Exit", "Next", "Retry", "Browse", "Details",
                    "Warning"},
                   false,
                   {{"UpDownNav", "HideShortcuts"},
                    {"Continue", "Help"},
                    {"Back", "Exit"},
                    {"Next", "Retry"},
                    {"Browse", "Details"}},
                   {"ShowShortcuts", "Help"}},
        KeyMapCase{"help_hidden_still_stops_at_eight",
                   {"UpDownNav", "Continue", "Back", "Exit", "Next", "Retry", "Browse", "Details",
                    "Warning"},
                   true,
                   {{"UpDownNav", "HideShortcuts"},
                    {"Continue", "Back"},
                    {"Exit", "Next"},
                    {"Retry", "Browse"},
                    {"Details"}},
                   {"ShowShortcuts"}}),
    [](const auto& info) { return std::string(info.param.label); });

// The size is pinned, so adding or removing a screen binding means changing this number too.
TEST(BindingTablesTest, KeysAndHelpTextsOfTheTables) {
  const BindingTable& screen = ScreenBindings();
  EXPECT_EQ(screen.size(), 13u);
  EXPECT_EQ(screen.at("Check").keys, std::vector<std::string>{"ctrl+t"});
  EXPECT_EQ(screen.at("Check").helpKey, "CTRL+T:");
  EXPECT_EQ(screen.at("UpDownNav").helpKey, "    ↑↓:");
  EXPECT_EQ(screen.at("TabNav").helpKey, "   TAB:");
  EXPECT_EQ(screen.at("Continue").helpKey, "ENTER:");
  EXPECT_EQ(screen.at("Details").helpDesc, "show details");
  EXPECT_EQ(screen.at("Blank").keys, std::vector<std::string>{""});
  // Navigation key texts line up with the seven-cell "CTRL+X:" texts.
  for (const char* name : {"UpDownNav", "TabNav", "Scroll", "Back", "Exit"}) {
    // Width counts terminal cells, not bytes: four blanks, two arrows and a colon are seven cells
    // although each arrow takes three bytes in UTF-8.
    EXPECT_EQ(tui::style::Width(screen.at(name).helpKey), 7) << name;
  }
  const BindingTable& toggles = ToggleBindings();
  EXPECT_EQ(toggles.at("ShowShortcuts").helpDesc, "show keyboard shortcuts");
  EXPECT_EQ(toggles.at("HideShortcuts").helpDesc, "hide keyboard shortcuts");
  EXPECT_EQ(toggles.at("Help").keys, std::vector<std::string>{"ctrl+h"});
}

// Page keys go by two spellings, and the binding must list both or scrolling would fail for one of
// them.
TEST(BindingTablesTest, ScrollFiresOnEitherPageKeyName) {
  const Binding& scroll = ScreenBindings().at("Scroll");
  for (const char* key : {"pageup", "pagedown", "pgup", "pgdown"}) {
    tui::KeyMsg press;
    press.key = key;
    EXPECT_TRUE(tui::widgets::Matches(press, scroll)) << key;
  }
}

// The colour profile is shared by the whole process, so the old one is put back before the last
// check. True colour is switched on because, without it, a colour in the bar might not show up in
// the string.
TEST(StyleHelpMenuTest, ShowsFullHelpWithTwoBlankSeparators) {
  tui::widgets::Help help = StyleHelpMenu();
  EXPECT_TRUE(help.ShowAll());
  EXPECT_EQ(help.Options().shortSeparator, "  ");
  EXPECT_EQ(help.Options().fullSeparator, "  ");

  tui::style::Profile before = tui::style::ColorProfile();
  tui::style::SetColorProfile(tui::style::Profile::TrueColor);
  // The one-line bar holds only the two controls; "Continue" appears in the full menu alone.
  help.SetShowAll(false);
  // Keys and descriptions carry no colour of their own.
  std::string bar = help.View(CreateKeyMap({"Continue"}));
  tui::style::SetColorProfile(before);
  EXPECT_EQ(bar, "CTRL+K: show keyboard shortcuts  CTRL+H: help");
}

// A word that is not a known workflow path comes back unchanged, in lower case.
TEST(HeaderWordTest, CapitalisesWorkflowPaths) {
  EXPECT_EQ(HeaderWord("install"), "Install");
  EXPECT_EQ(HeaderWord("upgrade"), "Upgrade");
  EXPECT_EQ(HeaderWord("other"), "other");
}

}  // namespace
}  // namespace ondra::wizard::toggleControls
