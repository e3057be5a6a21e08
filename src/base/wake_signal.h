#pragma once

#include <atomic>
#include <cstdint>

#ifdef _WIN32
#include <condition_variable>
#include <mutex>
#endif

namespace ondra::detail {

// WakeSignal is a word a party sleeps on until another bumps it: what
// std::atomic's wait and notify_all give. On Windows it is made of a mutex
// and a condition variable instead, because MinGW's standard library (GCC
// 12) builds atomic waits on a shared pool of its own that was seen to lose
// a wake-up, leaving a channel's receiver asleep beside a full channel.
class WakeSignal {
 public:
  std::uint32_t Load() const { return word_.load(); }

  // Wait returns once the word is no longer `seen` (it may return early).
  void Wait(std::uint32_t seen) {
#ifdef _WIN32
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return word_.load() != seen; });
#else
    word_.wait(seen);
#endif
  }

  void Bump() {
#ifdef _WIN32
    {
      std::lock_guard lock(mutex_);
      word_.fetch_add(1);
    }
    changed_.notify_all();
#else
    word_.fetch_add(1);
    word_.notify_all();
#endif
  }

 private:
  std::atomic<std::uint32_t> word_{0};
#ifdef _WIN32
  std::mutex mutex_;
  std::condition_variable changed_;
#endif
};

}  // namespace ondra::detail
