#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "base/channel_slot.h"
#include "base/spin_wait.h"
#include "base/wake_signal.h"

namespace ondra::detail {

// Rendezvous is the unbuffered channel: a sender waits until a receiver has
// taken its value.
//
// A hand-off between two threads costs at least one round trip of a cache
// line between their cores (about 300 ns on a virtual machine), so the
// design keeps each hand-off to that: senders claim slots of a small ring in
// turn (Vyukov's bounded multi-producer multi-consumer queue), write the value
// into the slot and publish it by the slot's sequence number; a receiver
// takes the slot in order and releases the sender by advancing the sequence
// number. Neither side takes a lock, allocates (a slot keeps its storage for
// the next value) or makes a system call while both run. A party whose wait
// outlasts its spin parks on a WakeSignal; it spins only while the other
// party can act (see SpinWait), so on a busy machine the two take turns on
// a core instead of spinning through each other's time slices.
//
// The fast paths publish and release with plain stores and read the other
// side's parked count without ordering, so a wake-up can be missed in a
// window of some nanoseconds. Every party looks again in order before it
// parks, so a missed wake-up costs one spin, never a hang: a sender whose
// value is not taken wakes parked receivers before it parks; a receiver that
// finds nothing wakes parked senders.
//
// At most one value per sender is in the ring, so the ring fills only with
// more waiting senders than slots; further senders then wait for a slot.
//
// After Close, receivers drain the published values. A sender that raced
// the close and is still waiting moves the waiting values into leftovers
// itself, where receivers find them: no sender is ever stranded.
//
// The same ring serves a buffered channel of larger capacity (one slot per
// value it holds): a sender then returns as soon as its value is published,
// so a burst of values crosses to the receiver without a thread switch per
// value, and it waits only for a free slot; a sender waiting for one when the
// channel closes fails.
template <typename T>
class Rendezvous {
 public:
  // capacity: 0 for the unbuffered channel, else the values it holds.
  explicit Rendezvous(std::size_t capacity = 0)
      : buffered_(capacity > 0),
        slotCount_(capacity > 0 ? capacity : kRendezvousSlots),
        slots_(std::make_unique<Slot[]>(slotCount_)) {
    for (std::uint64_t i = 0; i < slotCount_; ++i) slots_[i].sequence.store(i);
  }

  // The smallest capacity a buffered ring can have: a slot's states must not
  // collide with those of the next position that shares it.
  static constexpr std::size_t kMinCapacity = 4;
  Rendezvous(const Rendezvous&) = delete;
  Rendezvous& operator=(const Rendezvous&) = delete;

  // Send hands over *moveFrom (moved) or *copyFrom (copied), whichever is
  // given; false when the channel is already closed.
  bool Send(T* moveFrom, const T* copyFrom) {
    if (closed_.load(std::memory_order_acquire)) return false;
    std::uint64_t position = 0;
    if (!ClaimSlot(position)) return false;
    Slot& slot = slots_[position % slotCount_];
    if (moveFrom != nullptr) {
      slot.value.Put(std::move(*moveFrom));
    } else {
      slot.value.Put(*copyFrom);
    }
    slot.sequence.store(position + 1, std::memory_order_release);
    if (buffered_) {
      // A receiver that parked as this value was published is woken by the
      // next send, the close, or here when it already counts itself parked.
      if (SomeParked(parkedReceivers_)) Wake(receiverSignal_);
      return true;
    }
    if (parkedReceivers_.load(std::memory_order_relaxed) > 0) Wake(receiverSignal_);
    PrepareToWrite(slots_[(position + 1) % slotCount_]);
    auto taken = [&] { return slot.sequence.load(std::memory_order_acquire) != position + 1; };
    // A parked receiver takes nothing before it has been woken and scheduled.
    auto receiverParked = [&] { return parkedReceivers_.load(std::memory_order_relaxed) > 0; };
    if (!senderSpin_.Until(taken, receiverParked)) ParkSenderUntil(taken, /*published=*/true);
    return true;
  }

  std::optional<T> Receive() {
    while (true) {
      if (auto outcome = TryTake(); outcome.value || outcome.finished) {
        return std::move(outcome.value);
      }
      if (receiverSpin_.Until([&] { return Ready(); })) continue;
      ParkReceiver();
    }
  }

  // TryReceive takes a published value if there is one; it never blocks.
  std::optional<T> TryReceive() { return TryTake().value; }

  // ReceiveWithoutParking waits for a value only as long as a spin lasts.
  std::optional<T> ReceiveWithoutParking() {
    if (!Ready()) receiverSpin_.Until([&] { return Ready(); });
    return TryTake().value;
  }

  bool Closed() const { return closed_.load(); }

  void Close() {
    closed_.store(true);
    Wake(receiverSignal_);
    Wake(senderSignal_);
  }

 private:
  static constexpr std::uint64_t kRendezvousSlots = 16;
  static constexpr std::uint64_t kTaken = 2;

  // A slot is free for the sender at position p when its sequence is p,
  // published when it is p + 1, taken by a receiver that is still copying
  // the value out at p + kTaken and free again after that, for the position
  // one slot count later. Positions that share a slot differ by the slot
  // count (more than kTaken), so these never collide.
  // Aligned to a pair of cache lines, which processors fetch together.
  struct alignas(128) Slot {
    std::atomic<std::uint64_t> sequence{0};
    SlotValue<T> value;
  };

  struct Outcome {
    std::optional<T> value;
    bool finished = false;  // closed and nothing left
  };

  // ClaimSlot finds the position of a free slot and claims it; false when a
  // buffered channel closed while this sender waited for one.
  bool ClaimSlot(std::uint64_t& position) {
    position = enqueue_.load(std::memory_order_relaxed);
    while (true) {
      Slot& slot = slots_[position % slotCount_];
      auto difference =
          static_cast<std::int64_t>(slot.sequence.load(std::memory_order_acquire) - position);
      if (difference == 0) {
        if (enqueue_.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) {
          return true;
        }
      } else if (difference < 0) {
        // Every slot holds a value: a waiting sender's, or one the buffer
        // holds.
        auto freed = [&] {
          return static_cast<std::int64_t>(slot.sequence.load(std::memory_order_acquire) -
                                           position) >= 0 ||
                 (buffered_ && closed_.load());
        };
        if (!senderSpin_.Until(freed)) ParkSenderUntil(freed, /*published=*/false);
        if (buffered_ && closed_.load()) return false;
        position = enqueue_.load(std::memory_order_relaxed);
      } else {
        position = enqueue_.load(std::memory_order_relaxed);
      }
    }
  }

  // PrepareToWrite asks for the next slot's cache lines in writable state
  // while this sender waits anyway, so that writing its next value does not
  // wait for the receiver's core to give them up.
  static void PrepareToWrite(const Slot& slot) {
    const char* bytes = reinterpret_cast<const char*>(&slot);
    for (std::size_t offset = 0; offset < sizeof(Slot); offset += 64) {
      __builtin_prefetch(bytes + offset, 1);
    }
  }

  // Ready tells a receiver that waiting is over: a value is published,
  // leftovers wait, or the channel closed.
  bool Ready() const {
    std::uint64_t position = dequeue_.load(std::memory_order_relaxed);
    return slots_[position % slotCount_].sequence.load(std::memory_order_acquire) == position + 1 ||
           hasLeftovers_.load(std::memory_order_acquire) || closed_.load(std::memory_order_acquire);
  }

  Outcome TryTake() {
    if (hasLeftovers_.load(std::memory_order_acquire)) {
      if (auto leftover = TakeLeftover()) return Outcome{std::move(leftover)};
    }
    std::uint64_t position = dequeue_.load(std::memory_order_relaxed);
    while (true) {
      Slot& slot = slots_[position % slotCount_];
      std::uint64_t sequence = slot.sequence.load(std::memory_order_acquire);
      auto difference = static_cast<std::int64_t>(sequence - (position + 1));
      if (difference == 0) {
        if (dequeue_.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) {
          return Outcome{TakeFrom(slot, position)};
        }
      } else if (difference < 0) {
        return Nothing();  // empty, or a sender is still writing its value
      } else {
        position = dequeue_.load(std::memory_order_relaxed);  // another receiver took it
      }
    }
  }

  // TakeFrom moves the value out of a slot this receiver claimed. The value
  // is this receiver's from the moment it claimed the slot, so the sender is
  // released first and returns while the value is copied out; the slot is
  // freed for a later sender only after that.
  T TakeFrom(Slot& slot, std::uint64_t position) {
    slot.sequence.store(position + kTaken, std::memory_order_release);
    T value = slot.value.Take();
    slot.sequence.store(position + slotCount_, std::memory_order_release);
    // One wake-up, once the slot is free, serves both a parked sender of
    // this value and one waiting for a free slot.
    if (parkedSenders_.load(std::memory_order_relaxed) > 0) Wake(senderSignal_);
    return value;
  }

  // Nothing is the answer when no value is published; it wakes a sender
  // whose release a fast path may have missed. The channel is finished once
  // it is closed and no sender holds a slot.
  Outcome Nothing() {
    if (SomeParked(parkedSenders_)) Wake(senderSignal_);
    if (hasLeftovers_.load()) {
      if (auto leftover = TakeLeftover()) return Outcome{std::move(leftover)};
    }
    return Outcome{std::nullopt, closed_.load() && enqueue_.load() == dequeue_.load()};
  }

  std::optional<T> TakeLeftover() {
    std::lock_guard lock(leftoversMutex_);
    if (leftovers_.empty()) return std::nullopt;
    std::optional<T> value(std::move(leftovers_.front()));
    leftovers_.pop_front();
    hasLeftovers_.store(!leftovers_.empty(), std::memory_order_release);
    return value;
  }

  // The parking protocol: a party counts itself parked, reads
  // the signal word, looks again and sleeps on the word it read; the other
  // side changes the state, then reads the parked count and bumps the word.
  void ParkReceiver() {
    parkedReceivers_.fetch_add(1);
    std::uint32_t signal = receiverSignal_.Load();
    if (SomeParked(parkedSenders_)) Wake(senderSignal_);
    if (!Ready()) receiverSignal_.Wait(signal);
    parkedReceivers_.fetch_sub(1);
  }

  template <typename Done>
  void ParkSenderUntil(Done done, bool published) {
    parkedSenders_.fetch_add(1);
    while (true) {
      std::uint32_t signal = senderSignal_.Load();
      if (published && SomeParked(parkedReceivers_)) Wake(receiverSignal_);
      if (done()) break;
      if (published && closed_.load()) {
        MoveWaitingToLeftovers();
        continue;
      }
      senderSignal_.Wait(signal);
    }
    parkedSenders_.fetch_sub(1);
  }

  // After Close: take every claimed slot in order, as a receiver would, into
  // the leftovers.
  void MoveWaitingToLeftovers() {
    std::lock_guard lock(leftoversMutex_);
    while (true) {
      std::uint64_t position = dequeue_.load();
      if (enqueue_.load() == position) break;
      Slot& slot = slots_[position % slotCount_];
      if (slot.sequence.load(std::memory_order_acquire) != position + 1 ||
          !dequeue_.compare_exchange_weak(position, position + 1)) {
        CpuRelax();
        continue;
      }
      leftovers_.push_back(slot.value.Take());
      slot.sequence.store(position + slotCount_, std::memory_order_release);
    }
    hasLeftovers_.store(!leftovers_.empty(), std::memory_order_release);
    Wake(senderSignal_);
    Wake(receiverSignal_);
  }

  // SomeParked reads a parked count by a read-modify-write, which reads the
  // latest count: either it sees a party that counted itself parked, or that
  // party's own count update comes later, synchronises with this one and so
  // sees the state this side changed before asking.
  static bool SomeParked(std::atomic<int>& parked) { return parked.fetch_add(0) > 0; }

  static void Wake(WakeSignal& signal) { signal.Bump(); }

  const bool buffered_;
  const std::uint64_t slotCount_;
  std::unique_ptr<Slot[]> slots_;
  // Senders' and receivers' positions, each on its own cache line.
  alignas(64) std::atomic<std::uint64_t> enqueue_{0};
  alignas(64) std::atomic<std::uint64_t> dequeue_{0};
  // Read on every hand-off, written only when a party parks or the channel
  // closes; each on its own line, since a buffered sender reads the
  // receivers' count by a read-modify-write on every value.
  alignas(64) std::atomic<int> parkedReceivers_{0};
  alignas(64) std::atomic<int> parkedSenders_{0};
  std::atomic<bool> closed_{false};
  std::atomic<bool> hasLeftovers_{false};
  alignas(64) WakeSignal receiverSignal_;
  alignas(64) WakeSignal senderSignal_;
  std::mutex leftoversMutex_;
  std::deque<T> leftovers_;
  SpinWait senderSpin_;
  SpinWait receiverSpin_;
};

}  // namespace ondra::detail
