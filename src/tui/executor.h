#pragma once

// Runs commands off the UI thread, each in a thread of its own, and posts
// their messages to the inbox. Batches fan out to concurrent threads;
// sequences run their commands one after another in one thread and post
// each message before starting the next command, so the messages reach the
// loop in order. Threads hold the inbox by shared pointer: one that outlives
// the program posts into an ended inbox and its message is dropped.

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "tui/inbox.h"
#include "tui/tea.h"

namespace ondra::tui::detail {

// Posted when a command throws: the program ends with this error.
struct CommandFailedMsg {
  std::string what;
};

class Executor {
 public:
  explicit Executor(std::shared_ptr<Inbox> inbox);
  // Start runs cmd in a new thread; an empty cmd does nothing.
  void Start(Cmd cmd);
  // WaitIdle waits up to grace for every started command to finish; true
  // when none is left running.
  bool WaitIdle(std::chrono::milliseconds grace);

 private:
  struct Running {
    std::mutex mutex;
    std::condition_variable idle;
    int count = 0;
  };
  std::shared_ptr<Inbox> inbox_;
  std::shared_ptr<Running> running_;
};

// Runs cmd and every command its message stands for (batches and sequences,
// nested to any depth) to completion, posting the plain messages to inbox.
void Execute(const std::shared_ptr<Inbox>& inbox, const Cmd& cmd);

}  // namespace ondra::tui::detail
