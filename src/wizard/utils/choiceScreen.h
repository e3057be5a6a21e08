#pragma once

// The shared shape of a choice screen: a prompt over rows of which one is
// highlighted, moved with "up" and "down" (wrapping at both ends). A screen
// fills in a ChoiceScreenSpec instead of re-coding the cursor, the help page
// and the save-and-move rules, and keeps only what is its own.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/error.h"
#include "tui/tea.h"
#include "wizard/common/data_store.h"
#include "wizard/utils/screenChrome.h"

namespace ondra::wizard {

// The highlighted row over a list of labels.
struct ChoiceCursor {
  int position = 0;
  std::vector<std::string> choices;

  void Up();    // from the first row to the last
  void Down();  // from the last row to the first
  // Puts the cursor on the row with this label; nothing when there is none.
  void Select(const std::string& label);
  // The highlighted label; empty when there are no rows.
  std::string Selected() const;
  // "[*] label" for the highlighted row, "[ ] label" for the others, each
  // ending with a line break.
  std::string Rows() const;
};

struct ChoiceScreenSpec {
  std::string title;   // the whole title, header word included
  std::string prompt;  // the text above the rows
  std::vector<std::string> choices;
  std::string answerKey;  // data-store key the highlighted label is saved under
  // A yes-or-no answer: saved as true exactly while the first row is
  // highlighted; a stored true highlights the first row, false the second.
  std::string firstRowFlagKey;
  // Answers that follow from the highlighted label (the count a row stands
  // for, say), saved with the others.
  std::function<DataStore(const std::string& label)> derivedAnswers;
  // Keys asked for on Init besides the answers and the chrome's, for a
  // screen whose request names more than it reads.
  std::vector<std::string> alsoAsked;
  std::vector<std::string> bindings = {"UpDownNav", "Continue", "Back", "Exit"};
  bool hideHelp = false;
  // Window sizes are ignored: the help bar keeps the width it was built with.
  bool keepHelpWidth = false;
  // The help page's Markdown (usually the help asset lookup).
  std::function<Result<std::string>()> helpPage;
};

// What Update made of a message: the chrome's reading of a key, and the
// command for it ("enter" saves and moves on, "ctrl+b" saves and goes back,
// "ctrl+e" saves and opens the exit warning). A screen may replace the
// command, for example to move elsewhere on "enter".
struct ChoiceUpdate {
  ChromeKey key = ChromeKey::Unhandled;
  tui::Cmd cmd;
};

class ChoiceScreen {
 public:
  explicit ChoiceScreen(ChoiceScreenSpec spec);

  // Asks for the answer keys, alsoAsked and the chrome's keys.
  tui::Cmd Init() const;
  ChoiceUpdate Update(const tui::Msg& msg);
  // The prompt, the rows and then extra, or the help page while it shows.
  std::string View(std::string_view extra = {}) const;
  std::string View(std::string_view extra, ScreenSize size) const;

  // The answers (label, flag, derived) and the full-help flag.
  DataStore DataToSave() const;

  const ChoiceScreenSpec& Spec() const { return spec_; }
  ChoiceCursor cursor;
  ScreenChrome chrome;

 private:
  ChoiceScreenSpec spec_;
};

// ChoiceModel gives a screen that is nothing but a ChoiceScreen the model
// contract: Model derives from ChoiceModel<Model> and hands its ChoiceScreenSpec to the
// constructor. Model must be copyable.
template <typename Model>
class ChoiceModel {
 public:
  tui::Cmd Init() { return screen.Init(); }
  std::pair<Model, tui::Cmd> Update(const tui::Msg& msg) const {
    Model next = static_cast<const Model&>(*this);
    tui::Cmd cmd = next.screen.Update(msg).cmd;
    return {std::move(next), std::move(cmd)};
  }
  std::string View() const { return screen.View(); }
  std::string View(ScreenSize size) const { return screen.View({}, size); }
  DataStore dataToSave() const { return screen.DataToSave(); }

  ChoiceScreen screen;

 protected:
  explicit ChoiceModel(ChoiceScreenSpec spec) : screen(std::move(spec)) {}
};

}  // namespace ondra::wizard
