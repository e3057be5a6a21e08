/*
 * Turns messages and keys into the shared state of a wizard screen and draws the title, help bar
 * and help page from it. Apply takes in window sizes and stored data, while HandleKey either
 * consumes a key or names the move the screen should make. While helpDisplayed is set, HandleKey
 * consumes every key for the help page. Scrolling and drawing each lay the page out anew and share
 * only helpOffset_, so both need the same size for the offset to mean the same lines.
 */
#include "wizard/utils/screenChrome.h"

#include "tui/style/style.h"
#include "tui/widgets/key.h"
#include "wizard/common/messages.h"
#include "wizard/components/kx/helpScreens/assets.h"
#include "wizard/utils/layout.h"
#include "wizard/utils/markdownView.h"
#include "wizard/utils/terminal_size.h"

namespace ondra::wizard {

namespace {

constexpr const char* kScrollingHelpFooter =
    "↑/↓ PgUp/PgDn Home/End: scroll the page. Any other key: return";

bool KeyIs(const tui::KeyMsg& key, const toggleControls::BindingTable& table, const char* name) {
  return tui::widgets::Matches(key, table.at(name));
}

// Moves the page for a scroll key; false for any other key.
bool ScrollPage(tui::widgets::Viewport& page, const std::string& key) {
  if (key == "up") {
    page.LineUp(1);
  } else if (key == "down") {
    page.LineDown(1);
  } else if (key == "pgup") {
    page.PageUp();
  } else if (key == "pgdown") {
    page.PageDown();
  } else if (key == "home") {
    page.GotoTop();
  } else if (key == "end") {
    page.GotoBottom();
  } else {
    return false;
  }
  return true;
}

}  // namespace

// The lookup runs when the returned function is called, not here, so a failure shows up only then.
// The closure owns the name.
std::function<Result<std::string>()> HelpAsset(std::string name) {
  return [name = std::move(name)] { return helpScreens::Asset(name); };
}

// These are the keys Apply reads from the reply; a key added to one belongs in the other too.
std::vector<std::string> ChromeDataKeys() {
  return {kToggledControlsKey, "currentStep", "totalSteps"};
}

ScreenChrome::ScreenChrome(std::vector<std::string> bindings, bool hideHelp)
    : bindings_(std::move(bindings)), hideHelp_(hideHelp) {}

void ScreenChrome::Apply(const tui::Msg& msg) {
  if (const auto* size = tui::MsgAs<tui::WindowSizeMsg>(msg)) {
    help.SetWidth(size->width);
    return;
  }
  const auto* received = tui::MsgAs<ReceiveDataMsg>(msg);
  if (received == nullptr) return;
  // A value missing from the reply leaves its field as it was, so a reply to some other request
  // does not reset the flag or the step numbers.
  if (const bool* toggled = DataAs<bool>(received->Values, kToggledControlsKey)) {
    help.SetShowAll(*toggled);
  }
  if (const int* step = DataAs<int>(received->Values, "currentStep")) StepNumber = *step;
  if (const int* total = DataAs<int>(received->Values, "totalSteps")) TotalSteps = *total;
}

ChromeKey ScreenChrome::HandleKey(const tui::KeyMsg& key) {
  return HandleKey(key, CurrentScreenSize());
}

ChromeKey ScreenChrome::HandleKey(const tui::KeyMsg& key, ScreenSize size) {
  // This comes before the bindings, so "enter" on an open help page closes it and does not also
  // move the screen on.
  if (helpDisplayed) {
    if (scrollHelp(key, size)) return ChromeKey::Handled;
    helpDisplayed = false;
    return ChromeKey::Handled;
  }
  const auto& toggles = toggleControls::ToggleBindings();
  const auto& screen = toggleControls::ScreenBindings();
  if (!hideHelp_ && KeyIs(key, toggles, "Help")) {
    helpDisplayed = true;
    // A reopened page starts at the top, not where it was last left.
    helpOffset_ = 0;
    return ChromeKey::Handled;
  }
  if (KeyIs(key, toggles, "ShowShortcuts")) {
    help.SetShowAll(!help.ShowAll());
    return ChromeKey::Handled;
  }
  if (KeyIs(key, screen, "Continue")) return ChromeKey::Continue;
  if (KeyIs(key, screen, "Back")) return ChromeKey::Back;
  if (KeyIs(key, screen, "Exit")) return ChromeKey::Exit;
  return ChromeKey::Unhandled;
}

std::string ScreenChrome::HelpBar() const {
  return help.View(toggleControls::CreateKeyMap(bindings_, hideHelp_));
}

std::string ScreenChrome::View(std::string_view title, std::string_view body) const {
  return View(title, body, CurrentScreenSize());
}

std::string ScreenChrome::View(std::string_view title, std::string_view body,
                               ScreenSize size) const {
  // The help bar has the width Apply last set, not the one in size.
  return PrintWithLayout(GetTitle(title, StepNumber, TotalSteps, size.width),
                         tui::style::Wrap(body, size.width), HelpBar(), size);
}

Result<std::string> ScreenChrome::helpMarkdown() const {
  // Calling an empty std::function would throw, so a screen without a page gets an error value.
  return helpPage ? helpPage() : Result<std::string>(Fail("no help page"));
}

// The page is laid out afresh for each key, as for each view: the terminal
// may have changed size since, and the offset is kept within the page as it
// is now.
bool ScreenChrome::scrollHelp(const tui::KeyMsg& key, ScreenSize size) {
  Result<std::string> markdown = helpMarkdown();
  if (!markdown) return false;
  HelpPageBody page(*markdown, size);
  if (!page.Scrolls()) return false;
  page.SetOffset(helpOffset_);
  if (!ScrollPage(page.Viewport(), key.key)) return false;
  // Read back from the page, which has the last word on how far the key could move it.
  helpOffset_ = page.Offset();
  return true;
}

std::string ScreenChrome::HelpPageView(std::string_view title) const {
  return HelpPageView(title, CurrentScreenSize());
}

std::string ScreenChrome::HelpPageView(std::string_view title, ScreenSize size) const {
  Result<std::string> markdown = helpMarkdown();
  if (!markdown) return markdown.error().message();
  HelpPageBody page(*markdown, size);
  // Being const, this cannot store an offset the page has adjusted; the next scroll key does that.
  page.SetOffset(helpOffset_);
  std::string helpTitle = std::string(title) + " - Help";
  // The same Scrolls test decides in scrollHelp whether scroll keys work, so footer and keys agree
  // at a given size.
  return PrintWithLayout(GetTitle(helpTitle, StepNumber, TotalSteps, size.width), page.View(),
                         page.Scrolls() ? kScrollingHelpFooter : kAnyKeyReturns, size);
}

// Stored under the key Apply reads, so a saved flag returns through a later ReceiveDataMsg.
DataStore ScreenChrome::ToggleState() const { return {{kToggledControlsKey, help.ShowAll()}}; }

}  // namespace ondra::wizard
