#pragma once

// The screen-test harness: runs a program in a pseudo-terminal of a chosen
// size, reads its screen through a terminal emulator, types keys by name,
// pastes, resizes, and waits for text or a condition with a deadline.
//
//   e2e::Terminal t({.program = test::OndraBinary(), .args = {"wizard"},
//                    .cols = 100, .rows = 30});
//   ASSERT_TRUE(t.WaitForText("Welcome", 5s)) << t.Screen();
//   t.SendKey("down");
//   auto status = t.WaitForExit(5s);
//
// Output is read only inside the calls (no thread of its own), so the
// screen changes only while a Wait… call or Pump runs.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/virtual_screen.h"

namespace ondra::e2e {

using namespace std::chrono_literals;

struct TerminalOptions {
  std::string program{};
  std::vector<std::string> args{};
  // Added to the inherited environment, replacing variables of the same
  // name. TERM is "xterm-256color" unless set here.
  std::map<std::string, std::string> env{};
  std::string workdir{};  // empty: the test's own
  int cols = 80;
  int rows = 24;
};

// How the program ended: its exit code, or the signal that ended it.
struct ExitStatus {
  int code = -1;
  int signal = 0;
  bool exited() const { return signal == 0; }
};

// The pseudo-terminal's line discipline, for checking that a program gave
// the terminal back as it found it.
struct LineModes {
  bool echo = false;
  bool canonical = false;
  bool signals = false;
  bool operator==(const LineModes&) const = default;
};

class Terminal {
 public:
  // Starts the program; throws std::runtime_error when it cannot.
  explicit Terminal(TerminalOptions options);
  // Kills the program if it still runs.
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Screen, as of the last read of the program's output.
  std::string Screen() const { return screen_.Text(); }
  std::vector<std::string> Lines() const { return screen_.Lines(); }
  std::string Line(int row) const { return screen_.Line(row); }
  Cell CellAt(int row, int col) const { return screen_.CellAt(row, col); }
  bool AltScreen() const { return screen_.altScreen(); }
  bool CursorVisible() const { return screen_.cursorVisible(); }
  CursorPosition Cursor() const { return screen_.cursor(); }
  const VirtualScreen& screen() const { return screen_; }
  // Every byte the program wrote so far.
  const std::string& Output() const { return output_; }
  LineModes Modes() const;
  // The pseudo-terminal's termios exactly as it is now equals the one the
  // program started with.
  bool TermiosUnchanged() const;

  // Input.
  void SendKey(std::string_view name);
  void SendKeys(std::initializer_list<std::string_view> names);
  void Type(std::string_view text);
  void Paste(std::string_view text);
  void SendRaw(std::string_view bytes);
  // Resize changes the window size; the kernel signals the program.
  void Resize(int cols, int rows);

  // Waiting, each up to a deadline; true when the condition came true.
  bool WaitForText(std::string_view text, std::chrono::milliseconds timeout = 5s);
  bool WaitForNoText(std::string_view text, std::chrono::milliseconds timeout = 5s);
  bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 5s);
  // WaitForExit reads the output to its end and gives the status, or nothing
  // when the program still runs at the deadline.
  std::optional<ExitStatus> WaitForExit(std::chrono::milliseconds timeout = 5s);
  // Pump reads whatever output is available now, without waiting.
  void Pump();

  bool Running();
  void Signal(int number);
  void Terminate();  // SIGTERM
  void Kill();       // SIGKILL

  int pid() const { return pid_; }

 private:
  void Spawn(const TerminalOptions& options);
  bool ReadAvailable(std::chrono::milliseconds wait);
  void Reap(bool block);

  VirtualScreen screen_;
  std::string output_;
  int master_ = -1;
  int slave_ = -1;
  int pid_ = -1;
  int pidfd_ = -1;
  std::optional<ExitStatus> status_;
  std::vector<unsigned char> initialTermios_;
};

}  // namespace ondra::e2e
