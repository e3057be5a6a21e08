#pragma once

// The cryptography the program keeps a secret with, from the system's own
// provider: random bytes, HMAC-SHA256 (and HMAC-SHA1 to read), AES-256-GCM and base64. Every
// platform gives the same bytes for the same input, so a sealed text made
// on one opens on another.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "base/error.h"

namespace ondra::platform {

inline constexpr std::size_t kAesGcmKeySize = 32;
inline constexpr std::size_t kAesGcmNonceSize = 12;
inline constexpr std::size_t kAesGcmTagSize = 16;

// FillRandom fills buffer from the system's cryptographically secure source;
// false when it cannot.
bool FillRandom(std::span<unsigned char> buffer);

// HmacSha256 gives the 32-byte HMAC-SHA256 of message under key.
Result<std::string> HmacSha256(std::string_view key, std::string_view message);

// HmacSha1 gives the 20-byte HMAC-SHA1 of message under key: only to read
// what others made with it (OpenSSH's hashed host names), never to seal.
Result<std::string> HmacSha1(std::string_view key, std::string_view message);

// AesGcmSeal encrypts text with AES-256-GCM under a 32-byte key and a 12-byte
// nonce and gives the ciphertext with its 16-byte tag appended.
Result<std::string> AesGcmSeal(std::string_view key, std::string_view nonce, std::string_view text);

// AesGcmOpen undoes AesGcmSeal; anything altered, or another key, fails with
// "cipher: message authentication failed".
Result<std::string> AesGcmOpen(std::string_view key, std::string_view nonce,
                               std::string_view sealed);

// Base64Encode gives standard base64 with padding.
std::string Base64Encode(std::string_view bytes);

// Base64Decode decodes text that the caller has already found well formed
// (standard alphabet, padded, its length a multiple of four).
Result<std::string> Base64Decode(std::string_view text);

}  // namespace ondra::platform
