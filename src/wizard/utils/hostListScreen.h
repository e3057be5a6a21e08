#pragma once

// The shared shape of a host-list screen: a text area taking one host name
// per line, checked line by line as fully qualified names when the user asks
// to go on ("ctrl+n", since "enter" breaks the line). The lines that fail
// are reported by number, empty lines counted. A screen fills in a
// HostListSpec and keeps only its own texts and rules.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "tui/tea.h"
#include "tui/widgets/textarea.h"
#include "wizard/common/data_store.h"
#include "wizard/utils/layout.h"
#include "wizard/utils/screenChrome.h"

namespace ondra::wizard {

// The text area grows with its lines (one row more than it holds, for the
// next name) up to this many rows, and then scrolls.
inline constexpr int kHostListMaxRows = 10;

struct HostListSpec {
  std::string title;    // the whole title, header word included
  std::string listKey;  // data-store key of the list of names
  // Keys asked for on Init after the list, before the chrome's keys.
  std::vector<std::string> extraKeys;
  std::string placeholder;
  int charLimit = 0;  // 0 keeps the text area factory's limit
  // Shown in the error style with the invalid line numbers after it,
  // joined with ", ".
  std::string invalidLinesLead;
  // Shown under the text area once it holds any text.
  std::string addAnotherHint;
  std::vector<std::string> bindings = {"UpDownNav", "Back", "Exit"};
  // The help page's Markdown (usually the help asset lookup).
  std::function<Result<std::string>()> helpPage;
};

// What Update made of a message. On "ctrl+n" checked is true and, when no
// line is invalid, cmd saves the list and moves on; a screen with rules of
// its own may replace the command.
struct HostListUpdate {
  bool checked = false;
  tui::Cmd cmd;
};

class HostListScreen {
 public:
  explicit HostListScreen(HostListSpec spec);

  // Asks for the list, the screen's extra keys and the chrome's keys, and
  // starts the cursor's blinking.
  tui::Cmd Init() const;
  // A received list fills the text area (joined by line breaks). "ctrl+b"
  // and "ctrl+e" save the list unchecked and move back or to the exit
  // warning; "ctrl+h" and "ctrl+k" are the chrome's; every other key
  // ("enter" included) and every other message goes to the text area, which
  // then takes as many rows as it has lines plus one, at most
  // kHostListMaxRows.
  HostListUpdate Update(const tui::Msg& msg);

  // The non-empty lines as typed, in order.
  std::vector<std::string> Hosts() const;
  // The list under the screen's answer key and the full-help flag.
  DataStore DataToSave() const;

  // The screen: intro (wrapped), the text area, the invalid-lines message,
  // the screen's extra text (already styled), and the hint while the text
  // area holds text; the help page while it shows.
  std::string View(std::string_view intro, std::string_view extra, ScreenSize size) const;

  const HostListSpec& Spec() const { return spec_; }

  tui::widgets::TextArea textarea;
  ScreenChrome chrome;
  // Line numbers (decimal, from 1) found invalid and valid by the last
  // "ctrl+n".
  std::vector<std::string> invalidLines;
  std::vector<std::string> validLines;

 private:
  void restore(const std::vector<std::string>& hosts);
  void fitHeight();
  HostListUpdate check();

  HostListSpec spec_;
};

}  // namespace ondra::wizard
