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
// A hand-off through a condition variable costs a thread switch on each side,
// so a waiting party first spins briefly on a version counter and parks only
// when nothing happens; a party that changes the state wakes the other side
// only when it is actually parked.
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
    Await(lock, sendersParked_, sendersCv_, [&] { return closed_ || queue_.size() < room; });
    if (closed_) return false;
    queue_.push_back(std::move(value));
    std::uint64_t ticket = ++sent_;
    Changed();
    if (capacity_ == 0) {
      Await(lock, sendersParked_, sendersCv_, [&] { return closed_ || received_ >= ticket; });
    }
    return true;
  }

  // Receive takes the next value; nothing once the channel is closed and
  // drained.
  std::optional<T> Receive() {
    std::unique_lock lock = Lock();
    Await(lock, receiversParked_, receiversCv_, [&] { return closed_ || !queue_.empty(); });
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
    std::unique_lock lock = Lock();
    auto ready = [&] { return closed_ || !queue_.empty(); };
    if (!ready()) Spin(lock, ready);
    return TakeIfReady();
  }

  // Closed tells whether Close was called (values may still be waiting).
  bool Closed() const {
    std::unique_lock lock = Lock();
    return closed_;
  }

  void Close() {
    std::unique_lock lock = Lock();
    closed_ = true;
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

  // The critical sections are a few instructions long, so a party that finds
  // the mutex taken spins for it rather than sleeping in the kernel: a
  // contended lock of the plain mutex costs a system call on both sides.
  std::unique_lock<std::mutex> Lock() const {
    std::unique_lock<std::mutex> lock(mutex_, std::defer_lock);
    Relock(lock);
    return lock;
  }

  static void Relock(std::unique_lock<std::mutex>& lock) {
    for (int i = 0; i < kLockSpin; ++i) {
      if (lock.try_lock()) return;
      Pause();
    }
    lock.lock();
  }

  std::optional<T> TakeIfReady() {
    if (queue_.empty()) return std::nullopt;
    std::optional<T> value(std::move(queue_.front()));
    queue_.pop_front();
    ++received_;
    Changed();
    return value;
  }

  // Changed records a state change and wakes whoever is parked. Called with
  // the lock held.
  void Changed() {
    version_.fetch_add(1, std::memory_order_release);
    if (receiversParked_ > 0) receiversCv_.notify_all();
    if (sendersParked_ > 0) sendersCv_.notify_all();
  }

  template <typename Ready>
  void Await(std::unique_lock<std::mutex>& lock, int& parked, std::condition_variable& cv,
             Ready ready) {
    if (ready()) return;
    if (Spin(lock, ready)) {
      spinLimit_ = std::min(kMaxSpin, spinLimit_ * 2);
      return;
    }
    spinLimit_ = std::max(kMinSpin, spinLimit_ / 2);
    while (!ready()) {
      ++parked;
      cv.wait(lock);
      --parked;
    }
  }

  // Spin waits for readiness without parking, up to the current limit, and
  // tells whether it came. Called and returns with the lock held.
  template <typename Ready>
  bool Spin(std::unique_lock<std::mutex>& lock, Ready& ready) {
    int budget = spinLimit_;
    while (!ready()) {
      if (budget <= 0) return false;
      std::uint64_t seen = version_.load(std::memory_order_acquire);
      lock.unlock();
      while (budget-- > 0 && version_.load(std::memory_order_acquire) == seen) Pause();
      Relock(lock);
    }
    return true;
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
  std::uint64_t received_ = 0;
  int spinLimit_ = 256;
  int sendersParked_ = 0;
  int receiversParked_ = 0;
  bool closed_ = false;
  std::atomic<std::uint64_t> version_{0};
};

}  // namespace ondra
