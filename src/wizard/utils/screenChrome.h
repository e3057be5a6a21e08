#pragma once

// What every wizard screen does the same way with keys, title, layout and
// its help page. A screen keeps one ScreenChrome, passes it each message
// first, and draws its body through it; only its own texts, binding names
// and extra keys remain the screen's.

#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "tui/tea.h"
#include "tui/widgets/help.h"
#include "wizard/common/data_store.h"
#include "wizard/components/kx/toggleControls/keyBindings.h"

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

  // A key while the help page shows only hides it; "ctrl+h" shows it,
  // "ctrl+k" flips the full help; "enter", "ctrl+b" and "ctrl+e" are named
  // for the screen to act on.
  ChromeKey HandleKey(const tui::KeyMsg& key);

  // The title line for this screen's step, then the body (word-wrapped at
  // the terminal width) and the help bar pinned to the bottom.
  std::string View(std::string_view title, std::string_view body) const;
  // The help page: title + " - Help", the Markdown page, "Press any key to
  // return"; the lookup error's text alone when the page is missing.
  std::string HelpPageView(std::string_view title, const Result<std::string>& page) const;

  std::string HelpBar() const;
  // "toggled_controls_state" with the current flag, for the screen's save.
  DataStore ToggleState() const;

  bool helpDisplayed = false;
  tui::widgets::Help help = toggleControls::StyleHelpMenu();
  int StepNumber = 0;
  int TotalSteps = 0;

 private:
  std::vector<std::string> bindings_;
  bool hideHelp_ = false;
};

}  // namespace ondra::wizard
