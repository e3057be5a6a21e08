#include "tui/executor.h"

#include <exception>
#include <thread>
#include <vector>

#include "tui/command_context.h"

namespace ondra::tui::detail {
namespace {

// The inbox of the program whose command runs on this thread, so that
// timers can stop waiting when that program ends. A plain pointer (the
// caller holds the inbox meanwhile): MinGW runs a thread-local object's
// destructor after freeing its storage, which crashed as a thread ended.
thread_local Inbox* currentInbox = nullptr;

void ExecuteGuarded(const std::shared_ptr<Inbox>& inbox, const Cmd& cmd) {
  currentInbox = inbox.get();
  try {
    Execute(inbox, cmd);
  } catch (const std::exception& error) {
    inbox->Post(CommandFailedMsg{error.what()});
  } catch (...) {
    inbox->Post(CommandFailedMsg{"unknown exception"});
  }
  currentInbox = nullptr;
}

void ExecuteConcurrently(const std::shared_ptr<Inbox>& inbox, const std::vector<Cmd>& cmds) {
  std::vector<std::thread> threads;
  threads.reserve(cmds.size());
  for (const auto& cmd : cmds) {
    threads.emplace_back([inbox, cmd] { ExecuteGuarded(inbox, cmd); });
  }
  for (auto& thread : threads) thread.join();
}

}  // namespace

void Execute(const std::shared_ptr<Inbox>& inbox, const Cmd& cmd) {
  if (!cmd || inbox->Ended()) return;
  Msg msg = cmd();
  if (!msg.has_value()) return;
  if (const auto* batch = MsgAs<BatchMsg>(msg)) {
    ExecuteConcurrently(inbox, batch->cmds);
  } else if (const auto* sequence = MsgAs<SequenceMsg>(msg)) {
    for (const auto& step : sequence->cmds) Execute(inbox, step);
  } else {
    inbox->Post(std::move(msg));
  }
}

Executor::Executor(std::shared_ptr<Inbox> inbox)
    : inbox_(std::move(inbox)), running_(std::make_shared<Running>()) {}

void Executor::Start(Cmd cmd) {
  if (!cmd) return;
  {
    std::lock_guard lock(running_->mutex);
    ++running_->count;
  }
  std::thread([inbox = inbox_, running = running_, cmd = std::move(cmd)] {
    ExecuteGuarded(inbox, cmd);
    std::lock_guard lock(running->mutex);
    if (--running->count == 0) running->idle.notify_all();
  }).detach();
}

bool Executor::WaitIdle(std::chrono::milliseconds grace) {
  std::unique_lock lock(running_->mutex);
  return running_->idle.wait_for(lock, grace, [&] { return running_->count == 0; });
}

bool SleepInCommand(std::chrono::milliseconds duration) {
  if (!currentInbox) {
    std::this_thread::sleep_for(duration);
    return true;
  }
  return currentInbox->SleepUnlessEnded(duration);
}

}  // namespace ondra::tui::detail
