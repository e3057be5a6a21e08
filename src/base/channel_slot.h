#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

namespace ondra::detail {

// SlotValue holds one value in a slot of the unbuffered channel's ring,
// between the sender that puts it and the receiver that takes it.
template <typename T>
class SlotValue {
 public:
  void Put(const T& value) {
    value_ = value;  // assigns into the slot's earlier value, reusing its storage
    moved_ = false;
  }
  void Put(T&& value) {
    value_ = std::move(value);
    moved_ = true;
  }
  // Take leaves a copied value in the slot for the next Put to reuse.
  T Take() { return moved_ ? T(std::move(*value_)) : T(*value_); }

 private:
  std::optional<T> value_;
  bool moved_ = false;
};

// Texts (the tool's output lines) are carried inside the slot itself when
// they are short, as nearly all are: the receiver then reads them from the
// cache lines next to the slot's sequence number instead of following a
// pointer into the sender's heap, one cache miss fewer per hand-off.
template <>
class SlotValue<std::string> {
 public:
  void Put(const std::string& value) {
    if (!PutInline(value)) large_ = value;
  }
  void Put(std::string&& value) {
    if (!PutInline(value)) large_ = std::move(value);
  }
  std::string Take() { return inline_ ? std::string(bytes_, size_) : std::move(large_); }

 private:
  static constexpr std::size_t kInlineBytes = 192;

  bool PutInline(const std::string& value) {
    inline_ = value.size() <= kInlineBytes;
    if (inline_) {
      size_ = static_cast<std::uint32_t>(value.size());
      std::memcpy(bytes_, value.data(), value.size());
    }
    return inline_;
  }

  std::uint32_t size_ = 0;
  bool inline_ = true;
  char bytes_[kInlineBytes];
  std::string large_;
};

}  // namespace ondra::detail
