#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace ondra::detail {

// Buffer is the buffered channel: up to capacity values wait in it before a
// sender blocks. It carries few values (an exit code, a handful of
// messages), so a mutex and two condition variables serve it.
template <typename T>
class Buffer {
 public:
  explicit Buffer(std::size_t capacity) : capacity_(capacity) {}
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;

  bool Send(T value) {
    std::unique_lock lock(mutex_);
    notFull_.wait(lock, [&] { return closed_ || values_.size() < capacity_; });
    if (closed_) return false;
    values_.push_back(std::move(value));
    notEmpty_.notify_one();
    return true;
  }

  std::optional<T> Receive() {
    std::unique_lock lock(mutex_);
    notEmpty_.wait(lock, [&] { return closed_ || !values_.empty(); });
    return TakeFront();
  }

  std::optional<T> TryReceive() {
    std::lock_guard lock(mutex_);
    return TakeFront();
  }

  bool Closed() const {
    std::lock_guard lock(mutex_);
    return closed_;
  }

  void Close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    notEmpty_.notify_all();
    notFull_.notify_all();
  }

 private:
  // Called with the lock held.
  std::optional<T> TakeFront() {
    if (values_.empty()) return std::nullopt;
    std::optional<T> value(std::move(values_.front()));
    values_.pop_front();
    notFull_.notify_one();
    return value;
  }

  const std::size_t capacity_;
  mutable std::mutex mutex_;
  std::condition_variable notFull_;
  std::condition_variable notEmpty_;
  std::deque<T> values_;
  bool closed_ = false;
};

}  // namespace ondra::detail
