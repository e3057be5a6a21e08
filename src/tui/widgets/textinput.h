#pragma once

// A one-line text field: prompt, placeholder, blinking cursor, echo modes,
// character limit, horizontal scrolling and a validator that refuses edits.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error.h"
#include "tui/style/style.h"
#include "tui/tea.h"
#include "tui/widgets/cursor.h"
#include "tui/widgets/key.h"

namespace ondra::tui::widgets {

enum class EchoMode {
  Normal,    // the text as typed
  Password,  // one echo character per character typed
  None,      // nothing at all
};

// A validator sees the whole value an edit would produce; an error refuses
// the edit.
using Validator = std::function<Result<>(const std::string& value)>;

struct TextInputKeyMap {
  Binding characterForward{};
  Binding characterBackward{};
  Binding wordForward{};
  Binding wordBackward{};
  Binding deleteWordBackward{};
  Binding deleteWordForward{};
  Binding deleteAfterCursor{};
  Binding deleteBeforeCursor{};
  Binding deleteCharacterBackward{};
  Binding deleteCharacterForward{};
  Binding lineStart{};
  Binding lineEnd{};
  Binding paste{};

  // All lists every binding, for changing them all at once.
  std::vector<Binding*> All();
};

// Shell-style defaults: arrows plus the usual control keys.
TextInputKeyMap DefaultTextInputKeyMap();

struct TextInputStyles {
  style::Style prompt{};
  style::Style text{};
  style::Style placeholder = style::Style().Foreground(style::Color("240"));
};

struct TextInputOptions {
  std::string prompt = "> ";
  std::string placeholder{};
  EchoMode echoMode = EchoMode::Normal;
  std::string echoCharacter = "*";
  int charLimit = 0;  // characters; 0 means no limit
  int width = 0;      // cells shown, cursor included; 0 means the whole value
  Validator validate{};
  TextInputKeyMap keyMap = DefaultTextInputKeyMap();
  TextInputStyles styles{};
  CursorMode cursorMode = CursorMode::Blink;
  std::chrono::milliseconds blinkInterval{530};
  // Read when the paste binding fires; without it that key does nothing
  // (a terminal paste still arrives as a pasted KeyMsg).
  std::function<std::string()> clipboard{};
};

class TextInput {
 public:
  explicit TextInput(TextInputOptions options = {});

  TextInputOptions& Options() { return options_; }
  const TextInputOptions& Options() const { return options_; }

  // Keys edit the value only while the field has the focus.
  std::pair<TextInput, Cmd> Update(const Msg& msg) const;
  std::string View() const;

  // Focus returns the command that starts the cursor blinking.
  Cmd Focus();
  void Blur();
  bool Focused() const { return cursor_.Focused(); }

  std::string Value() const;
  // SetValue is the program's own doing, not an edit: the value is kept
  // (cut to the character limit) even when the validator objects, and Err
  // tells what it said.
  void SetValue(std::string_view value);
  void Reset();

  int Position() const { return static_cast<int>(pos_); }
  void SetCursor(int position);
  void CursorStart() { SetCursor(0); }
  void CursorEnd() { SetCursor(static_cast<int>(value_.size())); }

  // The validator's last verdict: set when it refused an edit or objected
  // to a deletion or SetValue, cleared by an accepted edit.
  const std::optional<Error>& Err() const { return err_; }
  int Id() const { return cursor_.Id(); }

 private:
  bool HandleKey(const KeyMsg& key);
  void Insert(std::u32string runes);
  void DeleteRange(size_t from, size_t to);
  void CheckValue();
  void FitOffset();
  std::string Shown(size_t index) const;
  int ShownWidth(size_t from, size_t to) const;
  std::string PlaceholderView() const;

  TextInputOptions options_;
  Cursor cursor_;
  std::u32string value_;
  size_t pos_ = 0;
  size_t offset_ = 0;  // first character shown when the value is wider than the field
  std::optional<Error> err_;
};

}  // namespace ondra::tui::widgets
