#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace ondra::detail {

// WakeSignal is a word a party sleeps on until another bumps it. It is made
// of a mutex and a condition variable rather than std::atomic's wait and
// notify, on every system: libstdc++'s atomic wait yields the processor a
// dozen times before it sleeps, and on a busy machine each yield hands a
// whole time slice to another program while the channel's other party waits
// for this one (a plan's lines crawled); and MinGW's standard library builds its waits on a
// shared pool of its own that was seen to lose a wake-up, leaving a
// channel's receiver asleep beside a full channel. Only a parked party is
// ever bumped, so the mutex is off the channel's fast path.
class WakeSignal {
 public:
  std::uint32_t Load() const { return word_.load(); }

  // Wait returns once the word is no longer `seen` (it may return early).
  void Wait(std::uint32_t seen) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return word_.load() != seen; });
  }

  void Bump() {
    {
      std::lock_guard lock(mutex_);
      word_.fetch_add(1);
    }
    changed_.notify_all();
  }

 private:
  std::atomic<std::uint32_t> word_{0};
  std::mutex mutex_;
  std::condition_variable changed_;
};

}  // namespace ondra::detail
