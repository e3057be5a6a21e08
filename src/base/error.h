#pragma once

#include <string>
#include <utility>

#include <fmt/format.h>
#include <tl/expected.hpp>

namespace ondra {

// An error is a value: a lower-case message, already carrying its causes as
// "context: cause". Errors never cross a module boundary as exceptions.
class Error {
 public:
  Error() = default;
  explicit Error(std::string message) : message_(std::move(message)) {}

  const std::string& message() const { return message_; }
  bool operator==(const Error&) const = default;

 private:
  std::string message_;
};

// Wrap adds a context before the cause: Wrap("error reading file", e) gives
// "error reading file: <e>".
inline Error Wrap(std::string_view context, const Error& cause) {
  return Error(fmt::format("{}: {}", context, cause.message()));
}

template <typename T = void>
using Result = tl::expected<T, Error>;

// Fail builds the unexpected side of a Result.
inline tl::unexpected<Error> Fail(std::string message) {
  return tl::unexpected<Error>(Error(std::move(message)));
}
inline tl::unexpected<Error> Fail(Error error) { return tl::unexpected<Error>(std::move(error)); }

// FailWrap wraps a cause in a context and returns it as a failed Result.
inline tl::unexpected<Error> FailWrap(std::string_view context, const Error& cause) {
  return tl::unexpected<Error>(Wrap(context, cause));
}

}  // namespace ondra
