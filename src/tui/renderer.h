#pragma once

// Turns successive views into the bytes that update the terminal. Only the
// lines that changed since the last frame are written; lines wider than the
// terminal are cut (wide characters count as two cells) and a view taller
// than the terminal keeps its top lines. In the alternate screen frames are
// drawn from the top left corner; in the normal screen a frame is drawn where
// the cursor stood and redrawn in place, and Finish leaves the cursor below it.
// The renderer only produces bytes: pacing and writing are the program's.

#include <string>
#include <string_view>
#include <vector>

namespace ondra::tui {

class Renderer {
 public:
  explicit Renderer(bool altScreen) : altScreen_(altScreen) {}

  // Resize sets the terminal size (0 = unknown: nothing is cut) and makes the
  // next frame a full repaint, since the terminal may have reflowed the text.
  void Resize(int width, int height);
  // ClearScreen makes the next frame clear the screen and draw everything.
  void ClearScreen();

  // Frame gives the bytes that turn the last frame into view; empty when
  // nothing changed.
  std::string Frame(std::string_view view);
  // FrameRows is Frame for an output that is written a whole row of cells at
  // a time (a Windows console; alternate screen only): the rows to write, in
  // order, each an index into lines(), or past its end a row to blank. Empty
  // when nothing changed.
  std::vector<int> FrameRows(std::string_view view);
  // Finish gives the bytes that leave the cursor on the line below the last
  // frame (normal screen only; empty in the alternate screen).
  std::string Finish() const;

  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> Layout(std::vector<std::string> raw) const;
  // Next lays out the view for the next frame; false when nothing changed.
  bool Next(std::string_view view, std::vector<std::string>& next, bool& full);
  void Drawn(std::vector<std::string> next);
  std::string MoveToTop() const;

  bool altScreen_;
  int width_ = 0;
  int height_ = 0;
  bool repaint_ = false;
  bool clear_ = false;
  bool drawn_ = false;
  std::vector<std::string> lines_;
  // The view's lines before cutting, so that unchanged lines skip the
  // width measurement on the next frame.
  std::vector<std::string> rawLines_;
};

}  // namespace ondra::tui
