#pragma once

// The blinking cursor shared by the text input and the text area.

#include <chrono>
#include <string>
#include <utility>

#include "tui/style/style.h"
#include "tui/tea.h"

namespace ondra::tui::widgets {

enum class CursorMode { Blink, Static, Hide };

// A blink belongs to one cursor (id) and one blink cycle (tag): a restarted
// cycle makes the ticks of the previous one stale, so a cursor never blinks
// at double speed after fast typing.
struct CursorBlinkMsg {
  int id = 0;
  int tag = 0;
};

// Sent by Blink(): every focused blinking cursor that receives it starts its
// cycle. Screens return it from Init.
struct InitialBlinkMsg {};
Cmd Blink();

class Cursor {
 public:
  Cursor();

  int Id() const { return id_; }
  bool Focused() const { return focus_; }
  CursorMode Mode() const { return mode_; }
  void SetMode(CursorMode mode) { mode_ = mode; }
  void SetInterval(std::chrono::milliseconds interval) { speed_ = interval; }

  // Focus shows the cursor and returns the command that starts blinking.
  Cmd Focus();
  void Blur();

  // After an edit the cursor is shown at once and blinks again from there.
  Cmd RestartBlink();

  // Handles CursorBlinkMsg and InitialBlinkMsg; other messages change nothing.
  std::pair<Cursor, Cmd> Update(const Msg& msg) const;

  // Draws the character under the cursor: reversed while the cursor shows,
  // else in the text style.
  std::string Render(const std::string& character, const style::Style& textStyle) const;

 private:
  bool Shown() const;
  Cmd ScheduleBlink();

  int id_;
  int tag_ = 0;
  bool focus_ = false;
  bool on_ = true;
  CursorMode mode_ = CursorMode::Blink;
  std::chrono::milliseconds speed_{530};
};

}  // namespace ondra::tui::widgets
