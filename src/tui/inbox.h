#pragma once

// The program's message queue: commands and signal handlers post without
// waiting, outside callers send and wait until the UI loop takes their
// message. After End every post and send is refused, so late commands and
// senders never block on a program that has gone.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

#include "tui/tea.h"

namespace ondra::tui::detail {

class Inbox {
 public:
  // Post queues msg and returns at once; false once the inbox has ended.
  bool Post(Msg msg);
  // Send queues msg and waits until the loop takes it; false when the inbox
  // ends before that.
  bool Send(Msg msg);
  // Take waits until a message is queued or the deadline passes.
  std::optional<Msg> Take(std::optional<std::chrono::steady_clock::time_point> deadline);
  std::optional<Msg> TryTake();
  // End refuses further messages, drops the queued ones and wakes everyone.
  void End();
  bool Ended();
  // SleepUnlessEnded waits for the duration; false when the inbox ended first.
  bool SleepUnlessEnded(std::chrono::milliseconds duration);

 private:
  std::optional<Msg> PopLocked();

  std::mutex mutex_;
  std::condition_variable arrived_;
  std::condition_variable taken_;
  std::deque<std::pair<Msg, uint64_t>> queue_;
  uint64_t nextTicket_ = 1;
  uint64_t takenUpTo_ = 0;
  bool ended_ = false;
};

}  // namespace ondra::tui::detail
