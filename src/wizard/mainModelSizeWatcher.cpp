/*
 * Watches the terminal size on its own thread and reports changes. The thread waits one interval,
 * reads the size, compares it with the last one and, if it differs, logs and sends it. Stop wakes
 * the wait and joins the thread.
 */
#include "wizard/mainModelSizeWatcher.h"

#include <cstdio>

#include <fmt/format.h>

#include "platform/clock.h"

namespace ondra::wizard {

SizeWatcher::SizeWatcher(TerminalSize initial, SizeWatcherOptions options)
    : last_(initial), options_(std::move(options)) {
  // Started in the body, once every member the thread uses has been constructed.
  thread_ = std::jthread([this](std::stop_token stop) { run(stop); });
}

SizeWatcher::~SizeWatcher() { Stop(); }

void SizeWatcher::Stop() {
  // Makes a second Stop harmless, such as the destructor's after an explicit one.
  if (!thread_.joinable()) return;
  thread_.request_stop();
  thread_.join();
}

void SizeWatcher::run(std::stop_token stop) {
  while (true) {
    {
      // The lock lasts only for the wait, so poll runs without it.
      std::unique_lock lock(mutex_);
      // True only when a stop was requested before the interval passed.
      if (wake_.wait_for(lock, stop, options_.interval, [] { return false; }) ||
          stop.stop_requested()) {
        return;
      }
    }
    poll();
  }
}

void SizeWatcher::poll() {
  TerminalSize now = options_.readSize();
  if (now == last_) return;
  if (options_.diagnostic) {
    options_.diagnostic(fmt::format("terminal size changed: {} x {} -> {} x {}", last_.width,
                                    last_.height, now.width, now.height));
  }
  // Stored before sending, so one change is reported once, whatever send returns.
  last_ = now;
  if (options_.send) options_.send(tui::WindowSizeMsg{now.width, now.height});
}

void DiagnosticLine(const std::string& message) {
  std::string line = fmt::format("{} {}\n", Rfc3339Now(), message);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace ondra::wizard
