#pragma once

// The program: runs a model's Init/Update/View loop on the calling thread
// (the UI thread, which alone touches the model), runs commands on threads
// of their own, reads keys from the terminal and draws the view at most 60
// times a second. The terminal is put into raw mode for the run and restored
// on every way out.
//
//   tui::Program program(MyScreen{}, {.altScreen = true});
//   auto final = program.Run();

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>

#include "base/error.h"
#include "platform/terminal.h"
#include "tui/tea.h"

namespace ondra::tui {

namespace detail {
class Inbox;
}

// Sees every message before the model does, the quit included; returns the
// message to deliver (possibly another one), or an empty Msg to drop it.
using MessageFilter = std::function<Msg(Model&, Msg)>;

struct ProgramOptions {
  bool altScreen = false;
  MessageFilter filter{};
  // Where keys come from. Empty means the terminal on standard input, which
  // must then be a terminal; anything else (a pipe in tests) is read as it is,
  // without touching any terminal mode.
  std::shared_ptr<platform::InputSource> input{};
  // Where frames go; null means standard output.
  std::ostream* output = nullptr;
  // False draws nothing at all (tests that look only at the model).
  bool render = true;
  // Size reported at start when input is not the terminal.
  int width = 0;
  int height = 0;
  // Terminate, hang-up and interrupt signals become a quit.
  bool quitOnSignals = true;
  // A resize of the terminal (its window-change signal) becomes a
  // window-size message. Off for a model whose owner watches the size itself
  // and sends the messages (the wizard's size watcher): one resize must
  // reach the model once. Either way the program redraws the whole screen
  // at the new size, since the terminal may have cut or moved what was on
  // it, and the size at start is sent.
  bool resizeMessages = true;
  // How long a lone ESC waits for a following byte before it counts as "esc".
  std::chrono::milliseconds escapeTimeout{50};
  // How long the end of Run waits for commands still running; the rest are
  // left to finish on their own and their messages are dropped.
  std::chrono::milliseconds commandGrace{100};
};

class Program {
 public:
  explicit Program(Model model, ProgramOptions options = {});
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Run drives the loop until a quit and returns the final model, or an error
  // (the input is not a terminal, a model or command threw). Call it once.
  Result<Model> Run();

  // Send hands msg to the running program from any thread and waits until
  // the loop has taken it. Returns false, without waiting any longer, once the
  // program has ended.
  bool Send(Msg msg);

  // Quit asks the program to end, as the Quit command does; does not wait.
  void Quit();

 private:
  struct Loop;
  Model model_;
  ProgramOptions options_;
  std::shared_ptr<detail::Inbox> inbox_;
};

// RestoreTerminal puts the terminal back as it was before a program took it
// (termios, cursor, paste mode, alternate screen). Safe to call from anywhere
// at any time, including a fatal-error hook or a signal handler; does nothing
// when no program holds the terminal.
void RestoreTerminal();

}  // namespace ondra::tui
