#pragma once

// A terminal emulator in memory (libvterm): bytes in, screen text out. The
// screen harness feeds it a program's output; unit tests feed it renderer
// output directly.

#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace ondra::e2e {

struct Cell {
  std::string text;  // the grapheme in the cell; " " when empty
  int width = 1;     // 2 for the left half of a wide character
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool reverse = false;
  // "" for the terminal's default, "#rrggbb" for true colour, the palette
  // number ("214") for an indexed colour.
  std::string foreground;
  std::string background;
};

struct CursorPosition {
  int row = 0;
  int col = 0;
};

class VirtualScreen {
 public:
  VirtualScreen(int cols, int rows);
  ~VirtualScreen();
  VirtualScreen(const VirtualScreen&) = delete;
  VirtualScreen& operator=(const VirtualScreen&) = delete;

  void Write(std::string_view bytes);
  void Resize(int cols, int rows);

  int cols() const { return cols_; }
  int rows() const { return rows_; }
  // Each row's text, trailing blanks removed; the right half of a wide
  // character adds nothing.
  std::vector<std::string> Lines() const;
  std::string Line(int row) const;
  // All rows joined with "\n", trailing blank rows removed.
  std::string Text() const;
  Cell CellAt(int row, int col) const;

  bool altScreen() const { return altScreen_; }
  bool cursorVisible() const { return cursorVisible_; }
  CursorPosition cursor() const { return cursor_; }
  // Replies the emulator wants to send back (answers to queries).
  std::string TakeReplies();

 private:
  friend struct ScreenCallbacks;

  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int cols_;
  int rows_;
  bool altScreen_ = false;
  bool cursorVisible_ = true;
  CursorPosition cursor_;
  std::string replies_;
};

}  // namespace ondra::e2e
