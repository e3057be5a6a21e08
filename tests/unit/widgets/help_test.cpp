/*
 * Checks the text that Help draws from key bindings, either on one line or in columns with aligned
 * descriptions. Disabled bindings drop out together with their separators, and a width limit cuts
 * the text at whole entries, with an ellipsis where it still fits.
 */
#include "tui/widgets/help.h"

#include "widget_test_util.h"

namespace ondra::tui::widgets {
namespace {

class HelpTest : public testing::WidgetTest {
 protected:
  Binding up_ = NewBinding({"up"}, "↑", "up");
  Binding quit_ = NewBinding({"q"}, "q", "quit");
  Binding help_ = NewBinding({"ctrl+h"}, "CTRL+H:", "help");
};

TEST_F(HelpTest, ShortHelpJoinsEnabledBindings) {
  Binding off = NewBinding({"x"}, "x", "hidden");
  off.enabled = false;
  Help help;
  EXPECT_EQ(help.ShortHelpView({up_, off, quit_}), "↑ up • q quit");
  EXPECT_EQ(help.ShortHelpView({}), "");
}

TEST_F(HelpTest, ShortHelpIsCutWithAnEllipsisWhenItFits) {
  struct Case {
    int width;
    std::string want;
  };
  // "↑ up" is 4 cells, " • q quit" 9 more, the tail " …" 2.
  const Case cases[] = {
      {0, "↑ up • q quit • CTRL+H: help"},
      {13, "↑ up • q quit"},  // no room left for the ellipsis either
      {15, "↑ up • q quit …"},
      {6, "↑ up …"},
      {5, "↑ up"},
      {3, " …"},
  };
  // At 15 the first two entries take 13 cells and the tail fills the remaining 2. At 13 the same
  // entries fit without a tail. At 5 the tail would make 6, so it is left out, and at 3 no entry
  // fits but the tail does. Width 0 means no limit.
  for (const auto& c : cases) {
    Help help(HelpOptions{.width = c.width});
    std::string got = help.ShortHelpView({up_, quit_, help_});
    if (c.width > 0) {
      // Width counts cells, not bytes; the arrow and the bullet take several bytes but one cell.
      EXPECT_LE(style::Width(got), c.width) << c.width;
    }
    EXPECT_EQ(got, c.want) << "width " << c.width;
  }
}

TEST_F(HelpTest, ShortHelpSeparatorIsConfigurable) {
  Help help(HelpOptions{.shortSeparator = "  "});
  EXPECT_EQ(help.ShortHelpView({up_, quit_}), "↑ up  q quit");
}

TEST_F(HelpTest, FullHelpLaysOutColumnsWithAlignedDescriptions) {
  Help help(HelpOptions{.fullSeparator = "  "});
  // Keys are padded to the widest one in their column, here the 7 cells of CTRL+H:, so both
  // descriptions start in cell 9.
  std::string got = help.FullHelpView({{up_, help_}, {quit_}});
  EXPECT_EQ(got,
            "↑       up    q quit\n"
            "CTRL+H: help");
}

TEST_F(HelpTest, FullHelpSkipsColumnsWithNothingEnabled) {
  Binding off = NewBinding({"x"}, "x", "hidden");
  off.enabled = false;
  Help help(HelpOptions{.fullSeparator = " | "});
  // Neither the disabled column nor the empty one leaves a stray separator.
  EXPECT_EQ(help.FullHelpView({{off}, {up_}, {}, {quit_}}), "↑ up | q quit");
}

TEST_F(HelpTest, FullHelpDropsColumnsPastTheWidth) {
  Help help(HelpOptions{.width = 12, .fullSeparator = "  "});
  // "↑ up" (4) fits, "  q quit" would make 12, "  CTRL+H: help" cannot.
  EXPECT_EQ(help.FullHelpView({{up_}, {quit_}, {help_}}), "↑ up  q quit");
  // The second column would need 12 cells, so it goes; 4 cells plus the tail's 2 fit into 10.
  help.SetWidth(10);
  EXPECT_EQ(help.FullHelpView({{up_}, {quit_}, {help_}}), "↑ up …");
}

TEST_F(HelpTest, BlankPlaceholderKeepsItsCell) {
  Binding blank = NewBinding({""});
  Help help(HelpOptions{.fullSeparator = "  "});
  // The 14 blanks are the first column's 12 cells and the separator's 2.
  EXPECT_EQ(help.FullHelpView({{blank, help_}, {quit_}}), std::string(14, ' ') +
                                                              "q quit\n"
                                                              "CTRL+H: help");
}

// View accepts this plain struct without a base class; having ShortHelp and FullHelp is enough.
struct TwoWayKeyMap {
  std::vector<Binding> shortHelp;
  std::vector<std::vector<Binding>> fullHelp;
  std::vector<Binding> ShortHelp() const { return shortHelp; }
  std::vector<std::vector<Binding>> FullHelp() const { return fullHelp; }
};

TEST_F(HelpTest, ViewChoosesByShowAll) {
  TwoWayKeyMap keys{{quit_}, {{up_}, {help_}}};
  Help help;
  EXPECT_EQ(help.View(keys), "q quit");
  help.SetShowAll(true);
  EXPECT_EQ(help.View(keys), "↑ up    CTRL+H: help");
}

}  // namespace
}  // namespace ondra::tui::widgets
