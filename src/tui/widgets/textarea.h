#pragma once

// A multi-line text field: prompt on every row, placeholder, optional line
// numbers, character limit, a configurable line-break key, and scrolling that
// keeps the cursor in sight. Long lines scroll sideways instead of wrapping,
// so that every row of the view is one line of the value.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tui/style/style.h"
#include "tui/tea.h"
#include "tui/widgets/cursor.h"
#include "tui/widgets/key.h"
#include "tui/widgets/textinput.h"

namespace ondra::tui::widgets {

// The single-line editing keys and those that move between lines.
struct TextAreaKeyMap : TextInputKeyMap {
  Binding lineNext{};
  Binding linePrevious{};
  Binding inputBegin{};
  Binding inputEnd{};
  Binding insertNewline{};

  std::vector<Binding*> All();
};

TextAreaKeyMap DefaultTextAreaKeyMap();

struct TextAreaStyles {
  style::Style prompt{};
  style::Style text{};
  style::Style placeholder = style::Style().Foreground(style::Color("240"));
  style::Style lineNumber = style::Style().Foreground(style::Color("241"));
};

struct TextAreaOptions {
  std::string prompt = "┃ ";
  std::string placeholder{};
  int width = 40;       // cells of a whole row: prompt, line number and text
  int height = 6;       // rows shown
  int charLimit = 400;  // characters, line breaks included; 0 means no limit
  bool showLineNumbers = false;
  TextAreaKeyMap keyMap = DefaultTextAreaKeyMap();
  TextAreaStyles styles{};
  CursorMode cursorMode = CursorMode::Blink;
  std::chrono::milliseconds blinkInterval{530};
  std::function<std::string()> clipboard{};  // read by the paste binding
};

class TextArea {
 public:
  explicit TextArea(TextAreaOptions options = {});

  TextAreaOptions& Options() { return options_; }
  const TextAreaOptions& Options() const { return options_; }

  std::pair<TextArea, Cmd> Update(const Msg& msg) const;
  // Exactly Height() rows, each Width() cells wide.
  std::string View() const;

  Cmd Focus();
  void Blur();
  bool Focused() const { return cursor_.Focused(); }

  // Lines joined by "\n".
  std::string Value() const;
  void SetValue(std::string_view value);
  // Inserts at the cursor as a paste would, within the character limit.
  void InsertString(std::string_view text);
  void Reset();

  int Width() const { return options_.width; }
  int Height() const { return options_.height; }
  void SetWidth(int width) { options_.width = width; }
  void SetHeight(int height);

  int LineCount() const { return static_cast<int>(lines_.size()); }
  int Line() const { return static_cast<int>(row_); }    // cursor row, from 0
  int Column() const { return static_cast<int>(col_); }  // cursor column, from 0
  int Length() const;                                    // characters, line breaks included
  int Id() const { return cursor_.Id(); }

 private:
  bool HandleKey(const KeyMsg& key);
  void Insert(const std::u32string& runes);
  void DeleteBackward();
  void DeleteForward();
  void MoveVertically(int rows);
  void FitScroll();
  int TextWidth() const;
  std::string Gutter(size_t row, bool isLine) const;
  std::string RowView(size_t row) const;
  std::string PlaceholderRow() const;

  TextAreaOptions options_;
  Cursor cursor_;
  std::vector<std::u32string> lines_{std::u32string()};
  size_t row_ = 0;
  size_t col_ = 0;
  size_t rowOffset_ = 0;  // first line shown
  size_t colOffset_ = 0;  // first column shown, the same for every line
  // The column up/down aim for, kept across short lines until another key.
  std::optional<size_t> goalCol_;
};

}  // namespace ondra::tui::widgets
