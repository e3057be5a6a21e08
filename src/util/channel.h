#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace ondra {

// Channel carries values from any number of senders to any number of
// receivers, each sender's values in the order it sent them.
//
// With capacity 0 (unbuffered) Send returns only once a receiver has taken the
// value, so a reader that stops receiving stalls its producer. With capacity n
// up to n values wait in the channel before Send blocks.
//
// Close ends the channel: later sends fail, receivers drain what is left and
// then get nothing. Only one party closes a channel, after its last send.
//
// A hand-off through a condition variable costs a thread switch on each side
// (tens of microseconds), so a waiting party first spins briefly, watching the
// state without taking the lock, and parks only when nothing happens; a party
// that changes the state wakes the other side only when it is parked.
template <typename T>
class Channel {
 public:
  explicit Channel(std::size_t capacity = 0) : capacity_(capacity) {}
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;

  // Send hands the value over; false when the channel is closed (the value is
  // dropped). On an unbuffered channel it also returns once the channel is
  // closed while the value still waits; the value then stays receivable.
  bool Send(T value) {
    std::unique_lock lock = Lock();
    std::size_t room = capacity_ == 0 ? 1 : capacity_;
    Await(lock, sendersParked_, sendersCv_, [&] { return closed_.load() || count_.load() < room; });
    if (closed_) return false;
    queue_.push_back(std::move(value));
    count_.store(queue_.size());
    std::uint64_t ticket = ++sent_;
    Changed();
    if (capacity_ == 0) {
      Await(lock, sendersParked_, sendersCv_,
            [&] { return closed_.load() || received_.load() >= ticket; });
    }
    return true;
  }

  // Receive takes the next value; nothing once the channel is closed and
  // drained.
  std::optional<T> Receive() {
    std::unique_lock lock = Lock();
    Await(lock, receiversParked_, receiversCv_, [&] { return HasValueOrClosed(); });
    return TakeIfReady();
  }

  // TryReceive takes a value only if one is ready; it never blocks. A sender
  // parked on an unbuffered channel counts as ready.
  std::optional<T> TryReceive() {
    std::unique_lock lock = Lock();
    return TakeIfReady();
  }

  // ReceiveWithoutParking waits for a value only as long as a spinning wait
  // lasts (microseconds) and never parks: a consumer that does something
  // else while the channel is idle (flushing its output) tells "the next
  // value is on its way" from "the producer is quiet".
  std::optional<T> ReceiveWithoutParking() {
    if (!HasValueOrClosed()) SpinUntil([&] { return HasValueOrClosed(); });
    std::unique_lock lock = Lock();
    return TakeIfReady();
  }

  // Closed tells whether Close was called (values may still be waiting).
  bool Closed() const { return closed_.load(); }

  void Close() {
    std::unique_lock lock = Lock();
    closed_.store(true);
    Changed();
  }

 private:
  // How long a waiting party spins before it parks adapts to what spinning
  // achieved lately, like an adaptive mutex: a wait that spinning ended
  // lengthens the next spin, a spin that ended in parking halves it. Between
  // two running threads the spin covers the hand-off; on a busy machine it
  // shrinks to almost nothing instead of stealing the other party's core. It
  // never yields: there a yield can cost a whole time slice.
  static constexpr int kMinSpin = 16;
  static constexpr int kMaxSpin = 8192;
  static constexpr int kLockSpin = 200;

  bool HasValueOrClosed() const { return closed_.load() || count_.load() > 0; }

  // The critical sections are a few instructions long, so a party that finds
  // the mutex taken spins for it rather than sleeping in the kernel: a
  // contended lock of the plain mutex costs a system call on both sides.
  std::unique_lock<std::mutex> Lock() const {
    std::unique_lock<std::mutex> lock(mutex_, std::defer_lock);
    for (int i = 0; i < kLockSpin; ++i) {
      if (lock.try_lock()) return lock;
      Pause();
    }
    lock.lock();
    return lock;
  }

  // Called with the lock held.
  std::optional<T> TakeIfReady() {
    if (queue_.empty()) return std::nullopt;
    std::optional<T> value(std::move(queue_.front()));
    queue_.pop_front();
    count_.store(queue_.size());
    received_.store(received_.load() + 1);
    Changed();
    return value;
  }

  // Changed wakes whoever is parked. Called with the lock held, after the
  // state changed.
  void Changed() {
    if (receiversParked_ > 0) receiversCv_.notify_all();
    if (sendersParked_ > 0) sendersCv_.notify_all();
  }

  // Await returns with the lock held once ready() holds. ready() reads only
  // atomics, so the spin watches it without the lock; the answer is checked
  // again under the lock.
  template <typename Ready>
  void Await(std::unique_lock<std::mutex>& lock, int& parked, std::condition_variable& cv,
             Ready ready) {
    if (ready()) return;
    lock.unlock();
    bool came = SpinUntil(ready);
    lock = Lock();
    int limit = spinLimit_.load(std::memory_order_relaxed);
    spinLimit_.store(came ? std::min(kMaxSpin, limit * 2) : std::max(kMinSpin, limit / 2),
                     std::memory_order_relaxed);
    while (!ready()) {
      ++parked;
      cv.wait(lock);
      --parked;
    }
  }

  template <typename Ready>
  bool SpinUntil(Ready ready) const {
    for (int budget = spinLimit_.load(std::memory_order_relaxed); budget > 0; --budget) {
      if (ready()) return true;
      Pause();
    }
    return ready();
  }

  static void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
  }

  const std::size_t capacity_;
  mutable std::mutex mutex_;
  std::condition_variable sendersCv_;
  std::condition_variable receiversCv_;
  std::deque<T> queue_;
  std::uint64_t sent_ = 0;
  int sendersParked_ = 0;
  int receiversParked_ = 0;
  // Written only under the lock; read without it while spinning.
  std::atomic<std::size_t> count_{0};
  std::atomic<std::uint64_t> received_{0};
  std::atomic<bool> closed_{false};
  std::atomic<int> spinLimit_{256};
};

}  // namespace ondra
