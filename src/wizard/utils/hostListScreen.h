#pragma once

// The shared shape of a host-list screen: a text area taking one host name
// per line, checked line by line as fully qualified names when the user asks
// to go on ("ctrl+n", since "enter" breaks the line). The lines that fail
// are reported by number, empty lines counted. A screen fills in a
// HostListSpec and keeps only its own texts and rules.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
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
  std::string title = {};    // the whole title, header word included
  std::string listKey = {};  // data-store key of the list of names
  // Keys asked for on Init after the list, before the chrome's keys.
  std::vector<std::string> extraKeys = {};
  // The text above the area (wrapped), from the data received (empty
  // before any arrives).
  std::function<std::string(const DataStore& received)> intro = {};
  std::string placeholder = {};
  // The most characters the list may hold, line breaks included; 0 keeps
  // the text area factory's limit. The area takes more, so that a longer
  // list is never cut in the middle of a name: it is refused as too long.
  int charLimit = 0;
  // Shown in the error style with the invalid line numbers after it,
  // joined with ", ".
  std::string invalidLinesLead = {};
  // Shown in the error style while the list is longer than charLimit: a
  // format whose two {} take the list's length and the limit.
  std::string tooLongLead = {};
  // When not empty, "ctrl+n" without any valid line shows this in the error
  // style (until the screen is left) and saves nothing.
  std::string noValidLine = {};
  // Shown under the text area once it holds any text.
  std::string addAnotherHint = {};
  std::vector<std::string> bindings = {"UpDownNav", "Next", "Back", "Exit"};
  // The help page's Markdown (usually the help asset lookup).
  std::function<Result<std::string>()> helpPage;
};

// What Update made of a message. On "ctrl+n" checked is true and, when the
// list passed, cmd saves the list and moves on.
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
  // A received list fills the text area (joined by line breaks) and the
  // intro is made again from the data. "ctrl+n" checks the list: a list
  // too long is refused, lines that are not fully qualified names are
  // listed, and a list without a valid name is refused when the screen's HostListSpec asks
  // for one. "ctrl+b" and "ctrl+e" save the list unchecked and move back or
  // to the exit warning; "ctrl+h" and "ctrl+k" are the chrome's; every other
  // key ("enter" included) and every other message goes to the text area,
  // which then takes as many rows as it has lines plus one, at most
  // kHostListMaxRows.
  HostListUpdate Update(const tui::Msg& msg);

  // The non-empty lines as typed, in order.
  std::vector<std::string> Hosts() const;
  // The list under the screen's answer key and the full-help flag.
  DataStore DataToSave() const;
  // The list holds more characters than it may.
  bool TooLong() const;

  // The screen: intro (wrapped), the text area, the error lines, and the
  // hint while the text area holds text; the help page while it shows.
  std::string View(ScreenSize size) const;

  const HostListSpec& Spec() const { return spec_; }

  tui::widgets::TextArea textarea;
  ScreenChrome chrome;
  // Line numbers (decimal, from 1) found invalid and valid by the last
  // "ctrl+n".
  std::vector<std::string> invalidLines;
  std::vector<std::string> validLines;
  // "ctrl+n" found no valid line and the screen's HostListSpec asks for one.
  bool noValidLineShown = false;

 private:
  void restore(const std::vector<std::string>& hosts);
  void fitHeight();
  HostListUpdate check();

  HostListSpec spec_;
  std::string intro_;
  int limit_ = 0;  // the most characters the list may hold; 0: no limit
};

// HostListStep is a screen that is nothing but its HostListSpec.
class HostListStep {
 public:
  explicit HostListStep(HostListSpec spec) : screen(std::move(spec)) {}

  tui::Cmd Init() { return screen.Init(); }
  std::pair<HostListStep, tui::Cmd> Update(const tui::Msg& msg) const;
  std::string View() const;
  std::string View(ScreenSize size) const { return screen.View(size); }
  DataStore dataToSave() const { return screen.DataToSave(); }

  HostListScreen screen;
};

}  // namespace ondra::wizard
