#pragma once

// The terminal-size watcher of the main model: a background task that polls
// the terminal's size and, when it changed, writes a diagnostic line and
// hands the UI program a window-size message. It shares nothing with the UI
// loop but the send function.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "tui/tea.h"

namespace ondra::wizard {

struct TerminalSize {
  int width = 0;
  int height = 0;
  bool operator==(const TerminalSize&) const = default;
};

struct SizeWatcherOptions {
  std::function<TerminalSize()> readSize;
  // Waits until the loop takes the message; false once the program ended.
  std::function<bool(tui::Msg)> send;
  // One diagnostic line, without its date-and-time prefix.
  std::function<void(const std::string&)> diagnostic;
  std::chrono::milliseconds interval{500};
};

// Polls until destroyed (or Stop). The wait between polls ends at once on
// Stop, so the program's end never waits a whole interval.
class SizeWatcher {
 public:
  SizeWatcher(TerminalSize initial, SizeWatcherOptions options);
  ~SizeWatcher();
  SizeWatcher(const SizeWatcher&) = delete;
  SizeWatcher& operator=(const SizeWatcher&) = delete;

  void Stop();

 private:
  void run(std::stop_token stop);
  void poll();

  TerminalSize last_;
  SizeWatcherOptions options_;
  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::jthread thread_;
};

// DiagnosticLine writes "<local date and time> <message>" to standard error:
// the plain diagnostic logger, apart from the process-wide one (which may be
// writing into the wizard's log file).
void DiagnosticLine(const std::string& message);

}  // namespace ondra::wizard
