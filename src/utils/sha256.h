#pragma once

// SHA-256 of the project folder's files, computed here rather than through
// the crypto library: the library's first digest sets up its providers and
// configuration, which alone costs more than hashing the whole project, and
// the start-up check is the first and only digest most runs make.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ondra::utils {

class Sha256 {
 public:
  // Which block function to use: the processor's SHA instructions when it
  // has them, or plain C++ (tests compare the two).
  enum class Engine { Fastest, Portable };

  explicit Sha256(Engine engine = Engine::Fastest);

  // Reset starts a new digest; a new Sha256 is already reset.
  void Reset();
  void Update(std::string_view data);
  // Finish gives the digest of everything since the last reset and resets.
  std::array<unsigned char, 32> Finish();

  // HasShaInstructions tells whether Engine::Fastest uses the processor's
  // SHA instructions.
  static bool HasShaInstructions();

 private:
  using BlockFunction = void (*)(std::uint32_t* state, const unsigned char* blocks,
                                 std::size_t count);

  BlockFunction blocks_;
  std::uint32_t state_[8];
  std::uint64_t length_ = 0;  // bytes so far
  unsigned char pending_[64];
  std::size_t pending_size_ = 0;
};

// Sha256Hex is the digest as 64 lower-case hex digits.
std::array<char, 64> Sha256Hex(const std::array<unsigned char, 32>& digest);

}  // namespace ondra::utils
