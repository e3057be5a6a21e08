/*
 * Edits a single line held as UTF-32 characters and shows the part of it that fits the field.
 * Update works on a copy: HandleKey turns a key into a cursor move, an Insert or a DeleteRange,
 * then FitOffset moves the window and the blink restarts. Insert asks the validator before it
 * changes the value, while DeleteRange and SetValue change it first and record the verdict
 * afterwards. View draws from the offset that FitOffset left, so changes to value or position have
 * to end with it.
 */
#include "tui/widgets/textinput.h"

#include <algorithm>

#include "tui/widgets/runes.h"

namespace ondra::tui::widgets {

TextInputKeyMap DefaultTextInputKeyMap() {
  return TextInputKeyMap{
      .characterForward = NewBinding({"right", "ctrl+f"}),
      .characterBackward = NewBinding({"left", "ctrl+b"}),
      .wordForward = NewBinding({"alt+right", "ctrl+right", "alt+f"}),
      .wordBackward = NewBinding({"alt+left", "ctrl+left", "alt+b"}),
      .deleteWordBackward = NewBinding({"alt+backspace", "ctrl+w"}),
      .deleteWordForward = NewBinding({"alt+delete", "alt+d"}),
      .deleteAfterCursor = NewBinding({"ctrl+k"}),
      .deleteBeforeCursor = NewBinding({"ctrl+u"}),
      .deleteCharacterBackward = NewBinding({"backspace", "ctrl+h"}),
      .deleteCharacterForward = NewBinding({"delete", "ctrl+d"}),
      .lineStart = NewBinding({"home", "ctrl+a"}),
      .lineEnd = NewBinding({"end", "ctrl+e"}),
      .paste = NewBinding({"ctrl+v"}),
  };
}

// The pointers lead into this key map, so they are valid only while it lives and stays in place.
std::vector<Binding*> TextInputKeyMap::All() {
  return {&characterForward,
          &characterBackward,
          &wordForward,
          &wordBackward,
          &deleteWordBackward,
          &deleteWordForward,
          &deleteAfterCursor,
          &deleteBeforeCursor,
          &deleteCharacterBackward,
          &deleteCharacterForward,
          &lineStart,
          &lineEnd,
          &paste};
}

TextInput::TextInput(TextInputOptions options) : options_(std::move(options)) {
  cursor_.SetMode(options_.cursorMode);
  cursor_.SetInterval(options_.blinkInterval);
}

// Picks up a cursor mode or interval changed through Options() since the last focus.
Cmd TextInput::Focus() {
  cursor_.SetMode(options_.cursorMode);
  cursor_.SetInterval(options_.blinkInterval);
  return cursor_.Focus();
}

void TextInput::Blur() { cursor_.Blur(); }

std::string TextInput::Value() const { return EncodeUtf8(value_); }

// The cut comes before the check, so the validator judges the value that is really kept. The
// cursor goes to the end.
void TextInput::SetValue(std::string_view value) {
  value_ = PrintableRunes(value, false);
  if (options_.charLimit > 0 && value_.size() > static_cast<size_t>(options_.charLimit)) {
    value_.resize(static_cast<size_t>(options_.charLimit));
  }
  pos_ = value_.size();
  CheckValue();
  FitOffset();
}

void TextInput::Reset() {
  value_.clear();
  pos_ = 0;
  offset_ = 0;
  err_.reset();
}

// Positions out of range are pulled to the nearest end: with 5 characters, -1 gives 0 and 9 gives
// 5.
void TextInput::SetCursor(int position) {
  pos_ = static_cast<size_t>(std::clamp(position, 0, static_cast<int>(value_.size())));
  FitOffset();
}

std::pair<TextInput, Cmd> TextInput::Update(const Msg& msg) const {
  TextInput next = *this;
  if (!Focused()) return {next, {}};
  if (const auto* key = MsgAs<KeyMsg>(msg)) {
    // A key that isn't the field's leaves the blink alone and returns no command.
    if (!next.HandleKey(*key)) return {next, {}};
    next.FitOffset();
    return {next, next.cursor_.RestartBlink()};
  }
  auto [cursor, cmd] = cursor_.Update(msg);
  next.cursor_ = cursor;
  return {next, cmd};
}

// HandleKey applies one key press and tells whether the key was the field's.
bool TextInput::HandleKey(const KeyMsg& key) {
  const TextInputKeyMap& keys = options_.keyMap;
  // Word moves would tell where the blanks of a hidden value are.
  bool hidden = options_.echoMode != EchoMode::Normal;
  // Tested before the bindings, so that pasted text can't act as a key press.
  if (key.paste) {
    Insert(PrintableRunes(key.text, false));
  } else if (Matches(key, keys.deleteWordBackward)) {
    // For a hidden value a word reaches to the end of the field: deleting backward clears all
    // before the cursor, and deleting forward clears all after it.
    DeleteRange(hidden ? 0 : WordStartBefore(value_, pos_), pos_);
  } else if (Matches(key, keys.deleteWordForward)) {
    DeleteRange(pos_, hidden ? value_.size() : WordEndAfter(value_, pos_));
  } else if (Matches(key, keys.deleteBeforeCursor)) {
    DeleteRange(0, pos_);
  } else if (Matches(key, keys.deleteAfterCursor)) {
    DeleteRange(pos_, value_.size());
  } else if (Matches(key, keys.deleteCharacterBackward)) {
    if (pos_ > 0) DeleteRange(pos_ - 1, pos_);
  } else if (Matches(key, keys.deleteCharacterForward)) {
    if (pos_ < value_.size()) DeleteRange(pos_, pos_ + 1);
  } else if (Matches(key, keys.characterBackward)) {
    if (pos_ > 0) --pos_;
  } else if (Matches(key, keys.characterForward)) {
    if (pos_ < value_.size()) ++pos_;
  } else if (Matches(key, keys.wordBackward)) {
    pos_ = hidden ? 0 : WordStartBefore(value_, pos_);
  } else if (Matches(key, keys.wordForward)) {
    pos_ = hidden ? value_.size() : WordEndAfter(value_, pos_);
  } else if (Matches(key, keys.lineStart)) {
    pos_ = 0;
  } else if (Matches(key, keys.lineEnd)) {
    pos_ = value_.size();
  } else if (Matches(key, keys.paste)) {
    if (options_.clipboard) Insert(PrintableRunes(options_.clipboard(), false));
  } else if (!key.text.empty() && !key.alt) {
    // Text typed with alt held is not inserted; unless a binding took it, the key is reported as
    // not the field's.
    Insert(PrintableRunes(key.text, false));
  } else {
    return false;
  }
  return true;
}

// Cuts the text to the room left, then takes it whole or not at all. With a limit of 5 and 3
// characters present, a paste of 4 is cut to 2, and the validator sees the resulting 5.
void TextInput::Insert(std::u32string runes) {
  if (options_.charLimit > 0) {
    size_t limit = static_cast<size_t>(options_.charLimit);
    size_t room = value_.size() < limit ? limit - value_.size() : 0;
    if (runes.size() > room) runes.resize(room);
  }
  // When nothing is left to insert, the validator isn't asked and the earlier error stays.
  if (runes.empty()) return;
  // The edit is built in a copy, so a refusal leaves value and cursor as they were.
  std::u32string edited = value_;
  edited.insert(pos_, runes);
  if (options_.validate) {
    auto verdict = options_.validate(EncodeUtf8(edited));
    if (!verdict) {
      err_ = verdict.error();
      return;
    }
  }
  err_.reset();
  value_ = std::move(edited);
  pos_ += runes.size();
}

// Deleting is never refused, so that a field can always be emptied; the
// validator's opinion of what is left is kept in Err.
void TextInput::DeleteRange(size_t from, size_t to) {
  // An empty range, such as deleting to the end while already there, changes neither the value nor
  // the error.
  if (from >= to) return;
  value_.erase(from, to - from);
  pos_ = from;
  CheckValue();
}

void TextInput::CheckValue() {
  // Cleared first, so that an old error goes away when the value passes or the validator has been
  // removed.
  err_.reset();
  if (!options_.validate) return;
  auto verdict = options_.validate(EncodeUtf8(value_));
  if (!verdict) err_ = verdict.error();
}

std::string TextInput::Shown(size_t index) const {
  switch (options_.echoMode) {
    case EchoMode::Normal:
      return EncodeUtf8(std::u32string_view(&value_[index], 1));
    case EchoMode::Password:
      return options_.echoCharacter;
    case EchoMode::None:
      return {};
  }
  return {};
}

// Has to agree with Shown, because the scrolling and the drawing both count on it. Three password
// characters with an echo string two cells wide give 3 * 2 = 6.
int TextInput::ShownWidth(size_t from, size_t to) const {
  switch (options_.echoMode) {
    case EchoMode::Normal:
      return RunesWidth(std::u32string_view(value_).substr(from, to - from));
    case EchoMode::Password:
      return static_cast<int>(to - from) * style::Width(options_.echoCharacter);
    case EchoMode::None:
      return 0;
  }
  return 0;
}

// FitOffset keeps the cursor inside the field and, when the value got
// shorter, pulls the window back so that the field stays filled.
void TextInput::FitOffset() {
  int width = options_.width;
  // Without a width the whole value is shown, so there is nothing to scroll.
  if (width <= 0) {
    offset_ = 0;
    return;
  }
  offset_ = std::min(offset_, pos_);
  // The cursor takes at least one cell, even at the end of the value or when the echo mode shows
  // nothing. With width 10 and 12 narrow characters, a cursor at the end leaves 9 cells for text,
  // so the offset becomes 3. If the value then shrinks to 8, 8 + 1 fits and the offset returns to
  // 0.
  auto cursorCell = [&] {
    return pos_ < value_.size() ? std::max(1, ShownWidth(pos_, pos_ + 1)) : 1;
  };
  while (offset_ < pos_ && ShownWidth(offset_, pos_) + cursorCell() > width) ++offset_;
  while (offset_ > 0 && ShownWidth(offset_ - 1, value_.size()) + 1 <= width) --offset_;
}

std::string TextInput::PlaceholderView() const {
  const TextInputStyles& styles = options_.styles;
  std::u32string runes = DecodeUtf8(options_.placeholder);
  if (options_.width > 0) {
    size_t fit = 0;
    int used = 0;
    // Stops before a character that would cross the edge. If none is left, the cursor is drawn on
    // a blank.
    while (fit < runes.size() && used + RuneWidth(runes[fit]) <= options_.width) {
      used += RuneWidth(runes[fit++]);
    }
    runes.resize(fit);
  }
  std::string first = runes.empty() ? " " : EncodeUtf8(runes.substr(0, 1));
  std::string rest = runes.size() > 1 ? EncodeUtf8(runes.substr(1)) : std::string();
  std::string text = cursor_.Render(first, styles.placeholder) + styles.placeholder.Render(rest);
  if (options_.width > 0) text = PadToWidth(text, options_.width);
  return styles.prompt.Render(options_.prompt) + text;
}

std::string TextInput::View() const {
  if (value_.empty() && !options_.placeholder.empty()) return PlaceholderView();
  const TextInputStyles& styles = options_.styles;
  int width = options_.width;
  std::string before, after;
  for (size_t i = offset_; i < pos_; ++i) before += Shown(i);
  std::string under = pos_ < value_.size() ? Shown(pos_) : std::string();
  // Covers both a cursor behind the last character and a mode that shows nothing, so the cursor
  // stays visible.
  if (under.empty()) under = " ";
  // The cursor's cell is counted before the text behind it, which gets only the cells left over.
  int used = ShownWidth(offset_, pos_) + style::Width(under);
  for (size_t i = pos_ + 1; i < value_.size(); ++i) {
    int cell = ShownWidth(i, i + 1);
    if (width > 0 && used + cell > width) break;
    after += Shown(i);
    used += cell;
  }
  std::string text =
      styles.text.Render(before) + cursor_.Render(under, styles.text) + styles.text.Render(after);
  if (width > 0) text = PadToWidth(text, width);
  return styles.prompt.Render(options_.prompt) + text;
}

}  // namespace ondra::tui::widgets
