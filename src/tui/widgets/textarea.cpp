/*
 * Edits text held as a list of UTF-32 lines, with a cursor given by row and column. Update copies
 * the field, lets HandleKey change the copy, scrolls it with FitScroll and restarts the blink;
 * messages other than keys go to the cursor. View only reads the offsets that FitScroll left
 * behind, so an edit has to be followed by FitScroll. The list holds at least one line, possibly
 * empty, and the editing methods index it without a check because they rely on that.
 */
#include "tui/widgets/textarea.h"

#include <algorithm>

#include "fmt/format.h"
#include "tui/widgets/runes.h"

namespace ondra::tui::widgets {

TextAreaKeyMap DefaultTextAreaKeyMap() {
  TextAreaKeyMap keys;
  // Assigns only the base part of the key map, which leaves the five bindings of its own to be set
  // below.
  static_cast<TextInputKeyMap&>(keys) = DefaultTextInputKeyMap();
  keys.lineNext = NewBinding({"down"});
  keys.linePrevious = NewBinding({"up"});
  keys.inputBegin = NewBinding({"alt+<", "ctrl+home"});
  keys.inputEnd = NewBinding({"alt+>", "ctrl+end"});
  keys.insertNewline = NewBinding({"enter"});
  return keys;
}

// Hides the base version rather than overriding it: a call through a TextInputKeyMap reference
// lists the single-line bindings only. The pointers lead into this key map and are valid only
// while it lives and stays in place.
std::vector<Binding*> TextAreaKeyMap::All() {
  std::vector<Binding*> all = TextInputKeyMap::All();
  all.insert(all.end(), {&lineNext, &linePrevious, &inputBegin, &inputEnd, &insertNewline});
  return all;
}

TextArea::TextArea(TextAreaOptions options) : options_(std::move(options)) {
  cursor_.SetMode(options_.cursorMode);
  cursor_.SetInterval(options_.blinkInterval);
}

// Mode and interval are applied again because Options() lets a caller change them after
// construction.
Cmd TextArea::Focus() {
  cursor_.SetMode(options_.cursorMode);
  cursor_.SetInterval(options_.blinkInterval);
  return cursor_.Focus();
}

void TextArea::Blur() { cursor_.Blur(); }

std::string TextArea::Value() const {
  std::string value;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (i > 0) value += "\n";
    value += EncodeUtf8(lines_[i]);
  }
  return value;
}

// One break lies between two neighbouring lines, so "ab" and "c" give 1 + 2 + 1 = 4. The
// subtraction can't wrap because the list is never empty.
int TextArea::Length() const {
  size_t length = lines_.size() - 1;
  for (const auto& line : lines_) length += line.size();
  return static_cast<int>(length);
}

// Leaves one empty line rather than none, since row 0 must exist for the cursor.
void TextArea::Reset() {
  lines_.assign(1, std::u32string());
  goalCol_.reset();
  row_ = col_ = rowOffset_ = colOffset_ = 0;
}

void TextArea::SetValue(std::string_view value) {
  Reset();
  InsertString(value);
}

void TextArea::InsertString(std::string_view text) {
  Insert(PrintableRunes(text, true));
  FitScroll();
}

void TextArea::SetHeight(int height) {
  options_.height = std::max(1, height);
  FitScroll();
}

// The field itself stays unchanged and the caller has to keep the returned copy. Without focus, or
// for a key that HandleKey declines, the command is empty and the blink isn't restarted.
std::pair<TextArea, Cmd> TextArea::Update(const Msg& msg) const {
  TextArea next = *this;
  if (!Focused()) return {next, {}};
  if (const auto* key = MsgAs<KeyMsg>(msg)) {
    if (!next.HandleKey(*key)) return {next, {}};
    next.FitScroll();
    return {next, next.cursor_.RestartBlink()};
  }
  auto [cursor, cmd] = cursor_.Update(msg);
  next.cursor_ = cursor;
  return {next, cmd};
}

bool TextArea::HandleKey(const KeyMsg& key) {
  const TextAreaKeyMap& keys = options_.keyMap;
  // Another key ends a run of vertical moves, so the next up or down starts from the column the
  // cursor has then.
  if (!Matches(key, keys.lineNext) && !Matches(key, keys.linePrevious)) goalCol_.reset();
  // This reference goes stale once Insert, DeleteBackward or DeleteForward adds or removes a line,
  // so the branches that call them must not use it afterwards.
  std::u32string& line = lines_[row_];
  // A paste is tested before the bindings, so that pasted text can't set one off.
  if (key.paste) {
    Insert(PrintableRunes(key.text, true));
  } else if (Matches(key, keys.insertNewline)) {
    Insert(U"\n");
  } else if (Matches(key, keys.deleteWordBackward)) {
    size_t from = WordStartBefore(line, col_);
    line.erase(from, col_ - from);
    col_ = from;
  } else if (Matches(key, keys.deleteWordForward)) {
    line.erase(col_, WordEndAfter(line, col_) - col_);
  } else if (Matches(key, keys.deleteBeforeCursor)) {
    line.erase(0, col_);
    col_ = 0;
  } else if (Matches(key, keys.deleteAfterCursor)) {
    line.erase(col_);
  } else if (Matches(key, keys.deleteCharacterBackward)) {
    DeleteBackward();
  } else if (Matches(key, keys.deleteCharacterForward)) {
    DeleteForward();
  } else if (Matches(key, keys.characterBackward)) {
    if (col_ > 0) {
      --col_;
    } else if (row_ > 0) {
      --row_;
      col_ = lines_[row_].size();
    }
  } else if (Matches(key, keys.characterForward)) {
    if (col_ < line.size()) {
      ++col_;
    } else if (row_ + 1 < lines_.size()) {
      ++row_;
      col_ = 0;
    }
  } else if (Matches(key, keys.wordBackward)) {
    col_ = WordStartBefore(line, col_);
  } else if (Matches(key, keys.wordForward)) {
    col_ = WordEndAfter(line, col_);
  } else if (Matches(key, keys.lineStart)) {
    col_ = 0;
  } else if (Matches(key, keys.lineEnd)) {
    col_ = line.size();
  } else if (Matches(key, keys.lineNext)) {
    MoveVertically(1);
  } else if (Matches(key, keys.linePrevious)) {
    MoveVertically(-1);
  } else if (Matches(key, keys.inputBegin)) {
    row_ = col_ = 0;
  } else if (Matches(key, keys.inputEnd)) {
    row_ = lines_.size() - 1;
    col_ = lines_[row_].size();
  } else if (Matches(key, keys.paste)) {
    if (options_.clipboard) Insert(PrintableRunes(options_.clipboard(), true));
  } else if (!key.text.empty() && !key.alt) {
    Insert(PrintableRunes(key.text, false));
  } else {
    return false;
  }
  return true;
}

// Inserts as many leading characters as the limit allows and drops the rest. With a limit of 400
// and a length of 398, a paste of five characters keeps two. A line break counts as one character,
// as it does in Length.
void TextArea::Insert(const std::u32string& runes) {
  size_t room = runes.size();
  if (options_.charLimit > 0) {
    size_t limit = static_cast<size_t>(options_.charLimit);
    size_t length = static_cast<size_t>(Length());
    room = length < limit ? std::min(room, limit - length) : 0;
  }
  for (size_t i = 0; i < room; ++i) {
    if (runes[i] == U'\n') {
      // The text right of the cursor is copied before it is erased, then becomes the new line
      // below; at the end of a line that new line is empty.
      std::u32string tail = lines_[row_].substr(col_);
      lines_[row_].erase(col_);
      lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(row_) + 1, std::move(tail));
      ++row_;
      col_ = 0;
    } else {
      lines_[row_].insert(col_, 1, runes[i]);
      ++col_;
    }
  }
}

void TextArea::DeleteBackward() {
  if (col_ > 0) {
    lines_[row_].erase(--col_, 1);
  } else if (row_ > 0) {
    // The column has to be read before the lines are joined: backspace at the start of "cd" below
    // "ab" gives "abcd" with the cursor at 2, where they met.
    col_ = lines_[row_ - 1].size();
    lines_[row_ - 1] += lines_[row_];
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(row_));
    --row_;
  }
}

void TextArea::DeleteForward() {
  if (col_ < lines_[row_].size()) {
    lines_[row_].erase(col_, 1);
  } else if (row_ + 1 < lines_.size()) {
    lines_[row_] += lines_[row_ + 1];
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(row_) + 1);
  }
}

// Moves one line whatever the size of rows, as only its sign is used. On the first line up goes to
// the line's start, and on the last line down goes to its end.
void TextArea::MoveVertically(int rows) {
  if (rows < 0 && row_ == 0) {
    col_ = 0;
    return;
  }
  if (rows > 0 && row_ + 1 >= lines_.size()) {
    col_ = lines_[row_].size();
    return;
  }
  // The goal is set once per run of moves: from column 10, a line of 3 characters puts the cursor
  // at 3, and a following line of 12 brings it back to 10.
  if (!goalCol_) goalCol_ = col_;
  row_ = rows < 0 ? row_ - 1 : row_ + 1;
  col_ = std::min(*goalCol_, lines_[row_].size());
}

// Measures a rendered gutter, so that the prompt, its style and the line numbers are counted. At
// least one cell is left for text, even when the gutter takes the whole width.
int TextArea::TextWidth() const {
  int gutter = style::Width(Gutter(0, true));
  return std::max(1, options_.width - gutter);
}

// Moves the window as little as needed to show the cursor's row. With a height of 6 and an offset
// of 0, row 9 gives offset 9 - 6 + 1 = 4, which shows rows 4 to 9.
void TextArea::FitScroll() {
  size_t height = static_cast<size_t>(std::max(1, options_.height));
  if (row_ < rowOffset_) rowOffset_ = row_;
  if (row_ >= rowOffset_ + height) rowOffset_ = row_ - height + 1;
  // Pull back when lines were removed, so the view stays filled.
  size_t lastStart = lines_.size() > height ? lines_.size() - height : 0;
  rowOffset_ = std::min(rowOffset_, lastStart);

  const std::u32string& line = lines_[row_];
  int width = TextWidth();
  colOffset_ = std::min(colOffset_, col_);
  // Counts the cells from a candidate first column up to the cursor, plus one for the cursor. The
  // first loop below scrolls right until this fits, and the second scrolls back left while one
  // more character still fits.
  auto used = [&](size_t from) {
    return RunesWidth(std::u32string_view(line).substr(from, col_ - from)) + 1;
  };
  while (colOffset_ < col_ && used(colOffset_) > width) ++colOffset_;
  while (colOffset_ > 0 && used(colOffset_ - 1) <= width) --colOffset_;
}

std::string TextArea::Gutter(size_t row, bool isLine) const {
  std::string gutter = options_.styles.prompt.Render(options_.prompt);
  if (!options_.showLineNumbers) return gutter;
  // The number column widens with the line count, so going from 99 to 100 lines takes one cell
  // from the text. Rows past the end get a blank number of the same width, which keeps the text
  // aligned.
  int digits = std::max(2, static_cast<int>(std::to_string(lines_.size()).size()));
  std::string number = isLine ? std::to_string(row + 1) : std::string();
  return gutter + options_.styles.lineNumber.Render(fmt::format("{:>{}} ", number, digits));
}

std::string TextArea::RowView(size_t row) const {
  const TextAreaStyles& styles = options_.styles;
  int width = TextWidth();
  if (row >= lines_.size())
    return Gutter(row, false) + std::string(static_cast<size_t>(width), ' ');
  const std::u32string& line = lines_[row];
  bool cursorRow = row == row_;
  std::string text;
  int used = 0;
  // The sideways offset follows the cursor's line and can lie beyond the end of a shorter one,
  // which then shows as blank.
  for (size_t i = std::min(colOffset_, line.size()); i < line.size(); ++i) {
    int cell = RuneWidth(line[i]);
    // A wide character that would cross the edge is left out whole, and the padding fills its
    // cell.
    if (used + cell > width) break;
    std::string character = EncodeUtf8(std::u32string_view(&line[i], 1));
    text += cursorRow && i == col_ ? cursor_.Render(character, styles.text)
                                   : styles.text.Render(character);
    used += cell;
  }
  // Past the last character there is nothing to draw the cursor on, so it gets a blank.
  if (cursorRow && col_ >= line.size() && used < width) {
    text += cursor_.Render(" ", styles.text);
  }
  return Gutter(row, true) + PadToWidth(text, width);
}

// The first character is drawn as the cursor and the others follow while they fit. View calls this
// only when the placeholder isn't empty.
std::string TextArea::PlaceholderRow() const {
  const TextAreaStyles& styles = options_.styles;
  std::u32string runes = DecodeUtf8(options_.placeholder);
  int width = TextWidth();
  std::string first = EncodeUtf8(runes.substr(0, 1));
  std::string rest;
  int used = RunesWidth(runes.substr(0, 1));
  for (size_t i = 1; i < runes.size() && used + RuneWidth(runes[i]) <= width; ++i) {
    rest += EncodeUtf8(std::u32string_view(&runes[i], 1));
    used += RuneWidth(runes[i]);
  }
  std::string text = cursor_.Render(first, styles.placeholder) + styles.placeholder.Render(rest);
  return Gutter(0, true) + PadToWidth(text, width);
}

std::string TextArea::View() const {
  // Length counts breaks, so a field of several empty lines is not empty here and shows no
  // placeholder.
  bool placeholder = Length() == 0 && !options_.placeholder.empty();
  std::string out;
  int height = std::max(1, options_.height);
  for (int i = 0; i < height; ++i) {
    size_t row = rowOffset_ + static_cast<size_t>(i);
    if (i > 0) out += "\n";
    out += placeholder && row == 0 ? PlaceholderRow() : RowView(row);
  }
  return out;
}

}  // namespace ondra::tui::widgets
