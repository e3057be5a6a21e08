#pragma once

// The shared shape of a screen that asks for one line of text and checks it
// on "enter": a prompt over a focused field, an error line after a failed
// check, and the save-and-move rules. A screen fills in a TextFieldSpec and
// keeps only its texts, its check and the few ways it differs.
//
// Keys: "enter" checks the field; when the check passes the field and the
// full-help flag are saved and the screen moves on, when it fails the error
// line shows and the screen stays. The error line stays while typing; only
// the next "enter" checks again. "ctrl+b" saves the field unchecked and moves
// back; "ctrl+e" opens the exit warning, saving first unless told not to.
// Every other message (the data reply and window sizes aside) reaches the
// field, so typing edits it.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error.h"
#include "tui/tea.h"
#include "tui/widgets/textinput.h"
#include "wizard/common/data_store.h"
#include "wizard/utils/layout.h"
#include "wizard/utils/screenChrome.h"

namespace ondra::wizard {

struct TextFieldSpec {
  std::string title;        // the whole title, header word included
  std::string prompt;       // the text above the field, its line break included
  std::string placeholder;  // shown in the empty field
  std::string answerKey;    // data-store key the field is read from and saved under
  std::function<bool(std::string_view)> check;  // the rule "enter" applies
  std::string errorText;                        // the error line after a failed check
  // Keys asked for on Init besides the answer key, for problem.
  std::vector<std::string> extraKeys = {};
  // A rule over the field and the data received that "enter" applies once
  // check passed: the error line it gives, or empty when the field passes.
  std::function<std::string(std::string_view field, const DataStore& received)> problem = {};
  // The error line instead of errorText while the field is empty; none
  // keeps errorText.
  std::string emptyErrorText;
  // After a failed check the field is checked again on every edit, so the
  // error line follows what the field holds (gone once it passes).
  bool recheckWhileTyping = false;
  std::vector<std::string> bindings = {"Continue", "Back", "Exit"};
  bool hideHelp = false;
  // The help page's Markdown (usually the help asset lookup).
  std::function<Result<std::string>()> helpPage;
  bool saveOnExit = true;       // "ctrl+e" saves the field before the warning
  bool wrapBody = true;         // the body is word-wrapped at the terminal width
  bool lineAfterError = false;  // the body ends with a line break, error or not
};

// What one host-name screen has of its own: its words, its help page and
// its key, and the three ways the primary server's screens differ.
struct HostNameTexts {
  const char* title;
  const char* prompt;
  const char* placeholder;  // also the example the error line gives
  const char* helpAsset;
  const char* answerKey;
  bool saveOnExit = true;
  bool wrapBody = true;
  bool lineAfterError = false;
};

// HostNameField is the TextFieldSpec of a screen that asks for one host
// name, checked as a fully qualified domain name on "enter"; the error line
// says that such a name is wanted, with the placeholder as the example. A
// replica's host must not be its primary's: the screen asks for that host
// and says what the pre-flight check would say of the two.
TextFieldSpec HostNameField(const HostNameTexts& texts);

class TextFieldScreen {
 public:
  explicit TextFieldScreen(TextFieldSpec spec);

  // Asks for the answer key and the chrome's keys, and starts the cursor.
  tui::Cmd Init() const;
  // The command for the message; the screen itself is updated in place.
  tui::Cmd Update(const tui::Msg& msg);
  // The screen laid out for the terminal's size, or the given one.
  std::string View() const;
  std::string View(ScreenSize size) const;

  // The field as typed (no trimming) and the full-help flag.
  DataStore DataToSave() const;

  const TextFieldSpec& Spec() const { return spec_; }
  tui::widgets::TextInput field;
  ScreenChrome chrome;
  bool valid = true;  // the last check passed; true until the first "enter"
  // The error line of TextFieldSpec's problem rule, when that failed.
  std::string problemText;

 private:
  std::string body(int width) const;
  tui::Cmd saveThen(tui::Cmd move) const;

  void checkField();

  TextFieldSpec spec_;
  DataStore received_;    // the extra keys' values, for the problem rule
  bool checked_ = false;  // "enter" has checked the field at least once
};

// TextFieldModel gives a screen the model contract over its TextFieldScreen:
// Model derives from TextFieldModel<Model> and hands its TextFieldSpec to its
// constructor. Model must be copyable.
template <typename Model>
class TextFieldModel {
 public:
  tui::Cmd Init() { return screen.Init(); }
  std::pair<Model, tui::Cmd> Update(const tui::Msg& msg) const {
    Model next = static_cast<const Model&>(*this);
    tui::Cmd cmd = next.screen.Update(msg);
    return {std::move(next), std::move(cmd)};
  }
  std::string View() const { return screen.View(); }
  std::string View(ScreenSize size) const { return screen.View(size); }
  DataStore dataToSave() const { return screen.DataToSave(); }

  TextFieldScreen screen;

 protected:
  explicit TextFieldModel(TextFieldSpec spec) : screen(std::move(spec)) {}
};

// TextFieldStep is a screen that is nothing but its TextFieldSpec.
class TextFieldStep : public TextFieldModel<TextFieldStep> {
 public:
  explicit TextFieldStep(TextFieldSpec spec) : TextFieldModel(std::move(spec)) {}
};

// HostNameScreen is the screen of HostNameField(texts).
TextFieldStep HostNameScreen(const HostNameTexts& texts);

// FieldView is the field's rendering, scrolled sideways to keep the cursor in
// sight when the prompt and value would not fit in width cells; a field
// that fits is drawn as it is.
std::string FieldView(const tui::widgets::TextInput& field, int width);

}  // namespace ondra::wizard
