#pragma once

// What every wizard screen does the same way with keys, title, layout and
// its help page. A screen keeps one ScreenChrome, passes it each message
// first, and draws its body through it; only its own texts, binding names
// and extra keys remain the screen's.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "tui/tea.h"
#include "tui/widgets/help.h"
#include "wizard/common/data_store.h"
#include "wizard/components/kx/toggleControls/keyBindings.h"
#include "wizard/utils/layout.h"

namespace ondra::wizard {

// What a key meant to the chrome.
enum class ChromeKey {
  Unhandled,  // not a chrome key: the screen's own to handle
  Handled,    // consumed: help page shown or hidden, full help flipped
  Continue,   // "enter"
  Back,       // "ctrl+b"
  Exit,       // "ctrl+e"
};

// The data-store key of the full-help flag.
inline constexpr const char* kToggledControlsKey = "toggled_controls_state";

// The footer of a page that any key leaves.
inline constexpr const char* kAnyKeyReturns = "Press any key to return";

// HelpAsset looks up the help page carried in the program under this name
// ("primary.md"), for a screen's helpPage.
std::function<Result<std::string>()> HelpAsset(std::string name);

// Keys a step screen asks for on Init besides its own answers.
std::vector<std::string> ChromeDataKeys();

class ScreenChrome {
 public:
  // bindings: screen-binding names of the help bar; hideHelp leaves out the
  // help-page entry and makes "ctrl+h" an ordinary key.
  explicit ScreenChrome(std::vector<std::string> bindings = {}, bool hideHelp = false);

  // Window sizes set the help bar's width; a ReceiveDataMsg sets the full
  // help flag and the step numbers from the keys it holds (values of another
  // type are ignored). Other messages are left alone.
  void Apply(const tui::Msg& msg);

  // While the help page shows, "up", "down", "pgup", "pgdown", "home" and
  // "end" scroll a page longer than the screen, and any other key (any key
  // at all when the page fits) only hides it. Otherwise "ctrl+h" shows it,
  // "ctrl+k" flips the full help; "enter", "ctrl+b" and "ctrl+e" are named
  // for the screen to act on. The size is the terminal's unless given.
  ChromeKey HandleKey(const tui::KeyMsg& key);
  ChromeKey HandleKey(const tui::KeyMsg& key, ScreenSize size);

  // The title line for this screen's step, then the body (word-wrapped at
  // the terminal width) and the help bar pinned to the bottom.
  std::string View(std::string_view title, std::string_view body) const;
  std::string View(std::string_view title, std::string_view body, ScreenSize size) const;
  // The help page: title + " - Help", the Markdown page of helpPage at its
  // scroll position, and "Press any key to return" (for a page longer than
  // the screen, the scroll keys and "any other key"); the lookup error's
  // text alone when the page is missing.
  std::string HelpPageView(std::string_view title) const;
  std::string HelpPageView(std::string_view title, ScreenSize size) const;

  std::string HelpBar() const;
  // "toggled_controls_state" with the current flag, for the screen's save.
  DataStore ToggleState() const;

  bool helpDisplayed = false;
  tui::widgets::Help help = toggleControls::StyleHelpMenu();
  int StepNumber = 0;
  int TotalSteps = 0;
  // The help page's Markdown (usually the help asset lookup); none shows
  // the error "no help page".
  std::function<Result<std::string>()> helpPage;

 private:
  bool scrollHelp(const tui::KeyMsg& key, ScreenSize size);
  Result<std::string> helpMarkdown() const;

  std::vector<std::string> bindings_;
  bool hideHelp_ = false;
  int helpOffset_ = 0;  // lines of the help page scrolled past
};

}  // namespace ondra::wizard
