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
// How long it spins adapts to what spinning achieved lately, like an
// adaptive mutex: a wait that spinning ended lengthens the next spin, a spin
// that ended in parking halves it. While values flow the spin covers every
// hand-off; when the other party goes quiet a waiting party soon spins only
// a few microseconds before it parks, instead of stealing a busy machine's
// cores. It never yields: there a yield can cost a whole time slice.
//
// Each party has its own SpinWait on its own cache line, so adapting never
// bounces a line between the parties.
class alignas(64) SpinWait {
 public:
  // Until spins until ready() holds and tells whether it did before the
  // budget ran out.
  template <typename Ready>
  bool Until(Ready ready) {
    if (ready()) return true;
    auto limit = limit_.load(std::memory_order_relaxed);
    auto deadline = Clock::now() + std::chrono::nanoseconds(limit);
    do {
      for (int i = 0; i < kPausesPerClockRead; ++i) {
        CpuRelax();
        if (ready()) {
          Adapt(limit, std::min(kMaxSpin, limit * 2));
          return true;
        }
      }
    } while (Clock::now() < deadline);
    Adapt(limit, std::max(kMinSpin, limit / 2));
    return false;
  }

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr long kMinSpin = 4'000;  // nanoseconds
  static constexpr long kMaxSpin = 64'000;
  static constexpr int kPausesPerClockRead = 8;

  void Adapt(long was, long now) {
    if (now != was) limit_.store(now, std::memory_order_relaxed);
  }

  std::atomic<long> limit_{16'000};
};

}  // namespace ondra
