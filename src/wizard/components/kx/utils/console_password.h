#pragma once

// The temporary password of the console's admin user, made afresh for each
// installation run. The user learns it only from the run's parameters file,
// so it must be unguessable: every character and every position comes from
// a cryptographically secure source.

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "base/error.h"

namespace ondra::wizard::params {

inline constexpr std::size_t kConsolePasswordDigits = 8;
inline constexpr std::size_t kConsolePasswordSymbols = 8;
inline constexpr std::size_t kConsolePasswordLetters = 16;
inline constexpr std::string_view kConsolePasswordSymbolSet = "@#$%";
inline constexpr std::size_t kConsolePasswordLength =
    kConsolePasswordDigits + kConsolePasswordSymbols + kConsolePasswordLetters;
static_assert(kConsolePasswordLength == 32);

// RandomBytes fills the buffer with random bytes, or gives false when the
// source failed.
using RandomBytes = std::function<bool(std::span<unsigned char>)>;

// SecureRandomBytes is the system's cryptographically secure source.
RandomBytes SecureRandomBytes();

// UniformBelow draws a number in [0, bound) for a bound from 1 to 256 with
// every value equally likely: a byte at or above the largest multiple of
// bound is drawn again rather than folded in with "%", which would favour
// the low values.
Result<std::size_t> UniformBelow(std::size_t bound, const RandomBytes& random);

// GenerateConsolePassword gives 32 characters: kConsolePasswordDigits digits,
// kConsolePasswordSymbols symbols of kConsolePasswordSymbolSet and
// kConsolePasswordLetters letters a-z A-Z, repeats allowed, shuffled so that
// any character may stand anywhere.
Result<std::string> GenerateConsolePassword(const RandomBytes& random);
Result<std::string> GenerateConsolePassword();  // with SecureRandomBytes

}  // namespace ondra::wizard::params
