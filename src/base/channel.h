#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <utility>

#include "base/channel_buffer.h"
#include "base/channel_rendezvous.h"

namespace ondra {

// Channel carries values from any number of senders to any number of
// receivers, each sender's values in the order it sent them.
//
// With capacity 0 (unbuffered) Send returns only once a receiver has taken the
// value, so a reader that stops receiving stalls its producer. With capacity n
// up to n values wait in the channel before Send blocks. A channel of a few
// values (an exit code, messages) is a queue behind a mutex; a larger one,
// meant for a stream of values, is the unbuffered channel's lock-free ring
// with a slot per value.
//
// Close ends the channel: later sends fail, receivers drain what is left and
// then get nothing. Only one party closes a channel, after its last send.
template <typename T>
class Channel {
 public:
  explicit Channel(std::size_t capacity = 0) : capacity_(capacity) {
    if (capacity == 0 || capacity >= kRingCapacity) {
      rendezvous_ = std::make_unique<detail::Rendezvous<T>>(capacity);
    } else {
      buffer_ = std::make_unique<detail::Buffer<T>>(capacity);
    }
  }
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;

  // Send hands the value over; false when the channel is closed (the value is
  // dropped). A sender blocked on a full buffered channel fails when it
  // closes. A value sent on an unbuffered channel is copied by the receiver
  // straight from the sender's variable, which then keeps its own storage.
  bool Send(const T& value) {
    return rendezvous_ ? rendezvous_->Send(nullptr, &value) : buffer_->Send(value);
  }
  bool Send(T&& value) {
    return rendezvous_ ? rendezvous_->Send(&value, nullptr) : buffer_->Send(std::move(value));
  }

  // Receive takes the next value; nothing once the channel is closed and
  // drained.
  std::optional<T> Receive() { return rendezvous_ ? rendezvous_->Receive() : buffer_->Receive(); }

  // TryReceive takes a value only if one is ready; it never blocks. A sender
  // waiting on an unbuffered channel counts as ready.
  std::optional<T> TryReceive() {
    return rendezvous_ ? rendezvous_->TryReceive() : buffer_->TryReceive();
  }

  // ReceiveWithoutParking waits for a value only as long as a spinning wait
  // lasts (microseconds; not at all on a small buffered channel) and never
  // parks: a consumer that does something else while the channel is idle
  // (flushing its output) tells "the next value is on its way" from "the
  // producer is quiet".
  std::optional<T> ReceiveWithoutParking() {
    return rendezvous_ ? rendezvous_->ReceiveWithoutParking() : buffer_->TryReceive();
  }

  // Buffered tells whether values can wait in the channel (a capacity above
  // zero) rather than only pass from a sender to a receiver.
  bool Buffered() const { return capacity_ > 0; }

  // Closed tells whether Close was called (values may still be waiting).
  bool Closed() const { return rendezvous_ ? rendezvous_->Closed() : buffer_->Closed(); }

  void Close() { rendezvous_ ? rendezvous_->Close() : buffer_->Close(); }

 private:
  // From this capacity on a buffered channel is a ring.
  static constexpr std::size_t kRingCapacity = 8;
  static_assert(kRingCapacity >= detail::Rendezvous<T>::kMinCapacity);

  std::size_t capacity_;
  std::unique_ptr<detail::Rendezvous<T>> rendezvous_;
  std::unique_ptr<detail::Buffer<T>> buffer_;
};

}  // namespace ondra
