// Every help page on the smallest usual terminal: a page longer than the
// screen scrolls, and scrolling shows all of it.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "support/keys.h"
#include "tui/markdown/markdown.h"
#include "tui/style/style.h"
#include "wizard/components/kx/helpScreens/assets.h"
#include "wizard/utils/screenChrome.h"

namespace ondra::wizard::helpScreens {
namespace {

using ondra::testing::Key;

constexpr ScreenSize kSize{80, 24};
constexpr const char* kTitle = "Page";
// Title, underline and the blank row below them.
constexpr size_t kHeadingRows = 3;

std::vector<std::string> Rows(const std::string& screen) {
  std::vector<std::string> rows;
  std::string plain = tui::style::StripAnsi(screen);
  size_t start = 0;
  while (true) {
    size_t end = plain.find('\n', start);
    rows.push_back(plain.substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos) return rows;
    start = end + 1;
  }
}

// The printed characters of a text in order: its ASCII characters other
// than blanks. Where the lines break (a long address may be cut anywhere),
// and what frames them (bullets, the scroll bar), does not change them.
std::string Printed(const std::vector<std::string>& lines) {
  std::string printed;
  for (const std::string& line : lines) {
    for (char c : line) {
      if (std::isgraph(static_cast<unsigned char>(c))) printed += c;
    }
  }
  return printed;
}

// The page as the help screen renders it, whole.
std::vector<std::string> WholePage(const std::string& markdown) {
  tui::markdown::Options options;
  options.style = tui::markdown::StandardStyleFor(tui::style::HasDarkBackground());
  options.wordWrap = kSize.width;
  options.margin = 0;
  options.underlineLinks = false;
  auto rendered = tui::markdown::Render(markdown, options);
  if (!rendered) return {rendered.error().message()};
  return Rows(*rendered);
}

TEST(HelpScrollTest, EveryPageCanBeReadToItsEndOnAnEightyByTwentyFourTerminal) {
  for (auto name : AssetNames()) {
    SCOPED_TRACE(std::string(name));
    const std::string markdown = *Asset(name);
    ScreenChrome chrome;
    chrome.helpPage = [markdown] { return Result<std::string>(markdown); };
    ASSERT_EQ(chrome.HandleKey(Key("ctrl+h"), kSize), ChromeKey::Handled);

    // "down" moves one line at a time, so each view's first page row is the
    // next line of the page; the last view adds the rest.
    std::vector<std::string> seen;
    std::vector<std::string> view = Rows(chrome.HelpPageView(kTitle, kSize));
    for (int press = 0; press < 200; ++press) {
      ASSERT_EQ(view.size(), static_cast<size_t>(kSize.height));
      for (const std::string& row : view) EXPECT_LE(tui::style::Width(row), kSize.width) << row;
      ASSERT_EQ(chrome.HandleKey(Key("down"), kSize), ChromeKey::Handled);
      std::vector<std::string> next = Rows(chrome.HelpPageView(kTitle, kSize));
      if (!chrome.helpDisplayed || next == view) break;
      seen.push_back(view[kHeadingRows]);
      view = next;
    }
    seen.insert(seen.end(), view.begin() + kHeadingRows, view.end() - 1);
    EXPECT_EQ(Printed(seen), Printed(WholePage(markdown)));
  }
}

TEST(HelpScrollTest, ScrollKeysMoveALongPageAndAnyOtherKeyReturns) {
  std::string markdown = "# Long page\n\n";
  for (int i = 1; i <= 40; ++i) markdown += "- Line " + std::to_string(i) + "\n";
  ScreenChrome chrome;
  chrome.helpPage = [markdown] { return Result<std::string>(markdown); };
  chrome.HandleKey(Key("ctrl+h"), kSize);
  auto firstPageRow = [&] {
    std::string row = Rows(chrome.HelpPageView(kTitle, kSize))[kHeadingRows];
    return row.substr(0, row.find_last_not_of(' ') + 1);
  };
  auto footer = [&] { return Rows(chrome.HelpPageView(kTitle, kSize)).back(); };
  EXPECT_NE(footer().find("scroll"), std::string::npos) << footer();
  EXPECT_NE(footer().find("Any other key: return"), std::string::npos) << footer();

  struct Step {
    const char* key;
    const char* firstRow;  // the page's first visible line afterwards
  };
  // The page is 42 lines (heading, blank, 40 items) in a view of 18.
  const Step steps[] = {
      {"down", ""},          {"down", "• Line 1"},  {"up", ""},           {"pgdown", "• Line 18"},
      {"end", "• Line 23"},  {"down", "• Line 23"}, {"pgup", "• Line 5"}, {"home", "# Long page"},
      {"up", "# Long page"},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(chrome.HandleKey(Key(step.key), kSize), ChromeKey::Handled) << step.key;
    EXPECT_TRUE(chrome.helpDisplayed) << step.key;
    EXPECT_EQ(firstPageRow(), step.firstRow) << step.key;
  }
  EXPECT_EQ(chrome.HandleKey(Key("x"), kSize), ChromeKey::Handled);
  EXPECT_FALSE(chrome.helpDisplayed);
  // Shown again, the page starts at its top.
  chrome.HandleKey(Key("ctrl+h"), kSize);
  EXPECT_NE(firstPageRow().find("Long page"), std::string::npos);
}

}  // namespace
}  // namespace ondra::wizard::helpScreens
