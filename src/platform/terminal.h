#pragma once

// The interactive terminal behind standard input and output: raw mode, the
// cursor, bracketed paste and the alternate screen, and reading its input
// without busy waiting. The terminal is process-wide, so there is one mode
// state: enter it once, restore it once (restoring twice is harmless).

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "base/error.h"

namespace ondra::platform {

struct TerminalModes {
  bool altScreen = false;
};

// EnterTerminalMode switches standard input to raw mode (no echo, no line
// editing, no signals from keys: ctrl+c arrives as a byte), hides the cursor,
// turns bracketed paste on and, when asked, the alternate screen. It also
// installs crash handlers (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL) that
// restore the terminal and re-raise. Fails when standard input is not a
// terminal. On Windows the console gets the same: no line input or echo,
// ctrl+c as a key, virtual-terminal output, UTF-8, and an unhandled-exception
// filter and SIGABRT handler in place of the crash signals.
Result<void> EnterTerminalMode(const TerminalModes& modes);

// RestoreTerminal undoes EnterTerminalMode: termios as it was, cursor shown,
// bracketed paste off, alternate screen left. Safe from any thread and from a
// signal handler; does nothing when the terminal is not in our mode.
void RestoreTerminal();

// ReleaseTerminalForExit is RestoreTerminal for a process about to end on an
// error: a program's screen vanishes with the alternate screen, so its last
// message must be written after this, on the screen the user is left with.
// Every later WriteToTerminal is dropped, so that a frame still on its way
// cannot paint over that message. Returns whether the terminal was in our
// mode (and so has just been given back).
bool ReleaseTerminalForExit();

// WriteToTerminal writes bytes to standard output in as few writes as the
// system allows (one frame should reach the terminal whole, not line by
// line as stdio's line buffering would send it).
void WriteToTerminal(std::string_view bytes);

// A Windows console draws escape sequences unreliably (wine's breaks rows and
// leaves old text behind), but writes cells into its buffer exactly. One
// cell: a UTF-16 unit and the console's attribute bits below.
struct ConsoleCell {
  char16_t character = u' ';
  std::uint16_t attributes = 0;
};

// The console's attribute bits: a 16-colour foreground and background.
inline constexpr std::uint16_t kCellForegroundBlue = 0x0001;
inline constexpr std::uint16_t kCellForegroundGreen = 0x0002;
inline constexpr std::uint16_t kCellForegroundRed = 0x0004;
inline constexpr std::uint16_t kCellForegroundIntensity = 0x0008;
inline constexpr std::uint16_t kCellForegroundMask = 0x000F;
inline constexpr std::uint16_t kCellBackgroundMask = 0x00F0;
inline constexpr int kCellBackgroundShift = 4;

// TerminalTakesCells tells whether frames should be drawn as cells through
// WriteTerminalCells rather than as escape sequences: on Windows while
// standard output is a console in our mode; never on POSIX systems.
bool TerminalTakesCells();

// TerminalDefaultAttributes: the console's attributes when our mode began
// (the user's colours, drawn where a frame sets none).
std::uint16_t TerminalDefaultAttributes();

// WriteTerminalCells writes consecutive rows of the visible window from
// firstRow, from its first column, in one call: cells holds the rows one
// after another, width cells each (what falls outside the window is cut).
// PlaceTerminalCursor moves the cursor within the window. Both do nothing
// where TerminalTakesCells is false, and after ReleaseTerminalForExit.
void WriteTerminalCells(int firstRow, int width, std::span<const ConsoleCell> cells);
void PlaceTerminalCursor(int column, int row);

// A source of input bytes that can be waited on with a deadline and stopped
// from another thread.
class InputSource {
 public:
  enum class Status { Data, Timeout, Closed, Stopped };
  virtual ~InputSource() = default;
  // Read waits up to timeout (negative: without limit) for input and appends
  // what is available to buffer. Closed means the end of input or an error.
  virtual Status Read(std::string& buffer, std::chrono::milliseconds timeout) = 0;
  // Stop makes a waiting Read return Stopped, and every later Read too.
  virtual void Stop() = 0;
};

// Standard input.
std::unique_ptr<InputSource> StandardInput();
// Any readable file descriptor (a pipe in tests); the caller keeps it open
// while the source is in use and closes it afterwards.
std::unique_ptr<InputSource> InputFromDescriptor(int fd);

}  // namespace ondra::platform
