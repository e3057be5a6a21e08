#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>

namespace ondra {

// CpuRelax tells the processor that this thread is busy-waiting.
inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// SpinWait is one party's busy-wait before it parks. The spin is measured in
// time, not in pauses: a pause takes from a few to over a hundred cycles
// depending on the processor, and a spin shorter than one hand-off between
// cores (a few hundred nanoseconds) would always end in parking.
//
// A spin pays only while the other party runs on another core. It ends at
// once when the other party is parked (it cannot act before it is woken), and
// when this thread finds it was taken off its core in the middle of the spin
// (the clock jumped between two reads): the machine then has more runnable
// threads than cores, the other party may well be the one waiting for this
// core, and every further pause takes time from it. It never yields: on a
// busy machine a yield hands a whole time slice to another program.
//
// How long it spins adapts to what spinning achieved lately, like an
// adaptive mutex: a wait that spinning ended lengthens the next spin, a spin
// that ended in parking halves it, and a spin cut short by this thread's own
// preemption drops to the shortest. While values flow between two running
// parties the spin covers every hand-off; when the other party goes quiet or
// the machine is busy, a waiting party soon parks after about a microsecond.
//
// Each party has its own SpinWait on its own cache line, so adapting never
// bounces a line between the parties.
class alignas(64) SpinWait {
 public:
  // Until spins until ready() holds and tells whether it did before the
  // budget ran out or peerParked() held.
  template <typename Ready, typename PeerParked>
  bool Until(Ready ready, PeerParked peerParked) {
    if (ready()) return true;
    auto limit = limit_.load(std::memory_order_relaxed);
    auto last = Clock::now();
    auto deadline = last + std::chrono::nanoseconds(limit);
    while (true) {
      for (int i = 0; i < kPausesPerClockRead; ++i) {
        CpuRelax();
        if (ready()) {
          Adapt(limit, std::min(kMaxSpin, limit * 2));
          return true;
        }
      }
      auto now = Clock::now();
      if (now - last > kPreempted) {
        Adapt(limit, kMinSpin);
        return false;
      }
      if (now >= deadline || peerParked()) break;
      last = now;
    }
    Adapt(limit, std::max(kMinSpin, limit / 2));
    return false;
  }

  template <typename Ready>
  bool Until(Ready ready) {
    return Until(ready, [] { return false; });
  }

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr long kMinSpin = 1'000;  // nanoseconds
  static constexpr long kMaxSpin = 32'000;
  static constexpr int kPausesPerClockRead = 8;
  // A gap between two clock reads this long means the thread was off its
  // core; eight pauses take well under a microsecond on any processor.
  static constexpr auto kPreempted = std::chrono::microseconds(20);

  void Adapt(long was, long now) {
    if (now != was) limit_.store(now, std::memory_order_relaxed);
  }

  std::atomic<long> limit_{8'000};
};

}  // namespace ondra
