/*
 * Emulates a terminal with libvterm, so that tests can read text, colours and modes instead of
 * escape sequences. Write feeds the emulator; its callbacks store the cursor, the modes and the
 * replies in the VirtualScreen, while cell contents are fetched from libvterm on demand. Text is
 * built from Lines, Line and CellAt in turn.
 */
#include "e2e/virtual_screen.h"

#include <vterm.h>

#include <fmt/format.h>

#include <utility>

namespace ondra::e2e {
namespace {

// Encodes one code point in one to four bytes. For example, U+00E9 is at least 0x80, so it gives
// 0xc0 | 3 = 0xc3 and 0x80 | 0x29 = 0xa9.
std::string Utf8(uint32_t code) {
  std::string out;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xc0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3f));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xe0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (code & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (code & 0x3f));
  }
  return out;
}

// Gives an empty text for the default colour, a decimal palette index, or "#rrggbb". The default
// is tested first because such a colour also carries an index or RGB value.
std::string ColorText(const VTermColor& color, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&color) : VTERM_COLOR_IS_DEFAULT_BG(&color)) {
    return "";
  }
  if (VTERM_COLOR_IS_INDEXED(&color)) return std::to_string(color.indexed.idx);
  return fmt::format("#{:02x}{:02x}{:02x}", color.rgb.red, color.rgb.green, color.rgb.blue);
}

}  // namespace

// libvterm takes plain C function pointers, so these are static and find their VirtualScreen
// through the user pointer. Returning 1 reports the event as handled.
struct ScreenCallbacks {
  static int SetTermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* self = static_cast<VirtualScreen*>(user);
    if (prop == VTERM_PROP_ALTSCREEN) self->altScreen_ = value->boolean != 0;
    if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible_ = value->boolean != 0;
    return 1;
  }
  static int MoveCursor(VTermPos pos, VTermPos, int, void* user) {
    static_cast<VirtualScreen*>(user)->cursor_ = {pos.row, pos.col};
    return 1;
  }
  static void Output(const char* bytes, size_t length, void* user) {
    static_cast<VirtualScreen*>(user)->replies_.append(bytes, length);
  }
};

namespace {
// The entries are matched by position, so the nulls for unused events must stay in place. libvterm
// keeps the pointer, which is why the table has static lifetime.
const VTermScreenCallbacks kCallbacks = {
    nullptr, nullptr, ScreenCallbacks::MoveCursor, ScreenCallbacks::SetTermProp, nullptr, nullptr,
    nullptr, nullptr,
};
}  // namespace

VirtualScreen::VirtualScreen(int cols, int rows) : cols_(cols), rows_(rows) {
  vterm_ = vterm_new(rows, cols);
  vterm_set_utf8(vterm_, 1);
  // libvterm holds this pointer from here on, so the object must stay at its address.
  vterm_output_set_callback(vterm_, ScreenCallbacks::Output, this);
  screen_ = vterm_obtain_screen(vterm_);
  vterm_screen_set_callbacks(screen_, &kCallbacks, this);
  vterm_screen_enable_altscreen(screen_, 1);
  // Comes after the callbacks are set, so the properties it resets are reported to them.
  vterm_screen_reset(screen_, 1);
}

VirtualScreen::~VirtualScreen() { vterm_free(vterm_); }

// libvterm keeps its parser state between calls, so a sequence split over two reads is still
// understood.
void VirtualScreen::Write(std::string_view bytes) {
  vterm_input_write(vterm_, bytes.data(), bytes.size());
  vterm_screen_flush_damage(screen_);
}

void VirtualScreen::Resize(int cols, int rows) {
  cols_ = cols;
  rows_ = rows;
  vterm_set_size(vterm_, rows, cols);
}

Cell VirtualScreen::CellAt(int row, int col) const {
  VTermScreenCell raw{};
  Cell cell;
  // A position outside the screen gives a default Cell.
  if (!vterm_screen_get_cell(screen_, VTermPos{row, col}, &raw)) return cell;
  cell.text.clear();
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && raw.chars[i] != 0; ++i) {
    // This value marks the second column of a wide character, which has no text of its own.
    if (raw.chars[i] == static_cast<uint32_t>(-1)) break;
    cell.text += Utf8(raw.chars[i]);
  }
  // An unwritten cell counts as a space, which keeps later text in its column.
  if (cell.text.empty()) cell.text.push_back(' ');
  cell.width = raw.width;
  cell.bold = raw.attrs.bold;
  cell.italic = raw.attrs.italic;
  cell.underline = raw.attrs.underline != 0;
  cell.reverse = raw.attrs.reverse;
  cell.foreground = ColorText(raw.fg, true);
  cell.background = ColorText(raw.bg, false);
  return cell;
}

std::string VirtualScreen::Line(int row) const {
  std::string line;
  for (int col = 0; col < cols_;) {
    Cell cell = CellAt(row, col);
    line += cell.text;
    // A wide character moves on by two, so 世界 fills four columns but adds two characters. The
    // minimum of 1 keeps the loop moving.
    col += cell.width > 1 ? cell.width : 1;
  }
  size_t end = line.find_last_not_of(' ');
  line.erase(end == std::string::npos ? 0 : end + 1);
  return line;
}

std::vector<std::string> VirtualScreen::Lines() const {
  std::vector<std::string> lines;
  for (int row = 0; row < rows_; ++row) lines.push_back(Line(row));
  return lines;
}

std::string VirtualScreen::Text() const {
  // Only empty rows at the bottom are dropped; those between texts stay, so line numbers match the
  // rows.
  auto lines = Lines();
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  return text;
}

// Empties the store as it reads, so a reply is handed out once.
std::string VirtualScreen::TakeReplies() { return std::exchange(replies_, {}); }

}  // namespace ondra::e2e
