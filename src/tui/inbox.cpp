/*
 * Hands messages between threads through a queue guarded by one mutex. Each message gets a rising
 * ticket as it enters, and removing it raises the taken mark to that ticket, which is how a
 * blocked sender learns that its own message went through. Ending clears the queue under the same
 * lock, so waiting takers wake to nothing and waiting senders see a mark below their ticket.
 */
#include "tui/inbox.h"

namespace ondra::tui::detail {

bool Inbox::Post(Msg msg) {
  {
    std::lock_guard lock(mutex_);
    if (ended_) return false;
    queue_.emplace_back(std::move(msg), nextTicket_++);
  }
  arrived_.notify_one();
  return true;
}

bool Inbox::Send(Msg msg) {
  std::unique_lock lock(mutex_);
  if (ended_) return false;
  uint64_t ticket = nextTicket_++;
  queue_.emplace_back(std::move(msg), ticket);
  arrived_.notify_one();
  taken_.wait(lock, [&] { return ended_ || takenUpTo_ >= ticket; });
  // The ticket decides, not ended_: a message taken just before the end still counts as delivered.
  return takenUpTo_ >= ticket;
}

std::optional<Msg> Inbox::PopLocked() {
  if (queue_.empty()) return std::nullopt;
  auto [msg, ticket] = std::move(queue_.front());
  queue_.pop_front();
  takenUpTo_ = ticket;
  taken_.notify_all();
  return std::move(msg);
}

std::optional<Msg> Inbox::Take(std::optional<std::chrono::steady_clock::time_point> deadline) {
  std::unique_lock lock(mutex_);
  auto ready = [&] { return ended_ || !queue_.empty(); };
  if (deadline) {
    arrived_.wait_until(lock, *deadline, ready);
  } else {
    arrived_.wait(lock, ready);
  }
  return PopLocked();
}

std::optional<Msg> Inbox::TryTake() {
  std::lock_guard lock(mutex_);
  return PopLocked();
}

void Inbox::End() {
  {
    std::lock_guard lock(mutex_);
    ended_ = true;
    queue_.clear();
  }
  arrived_.notify_all();
  taken_.notify_all();
}

bool Inbox::Ended() {
  std::lock_guard lock(mutex_);
  return ended_;
}

bool Inbox::SleepUnlessEnded(std::chrono::milliseconds duration) {
  std::unique_lock lock(mutex_);
  // taken_ is notified on End as well, so it serves as the wake-up.
  return !taken_.wait_for(lock, duration, [&] { return ended_; });
}

}  // namespace ondra::tui::detail
