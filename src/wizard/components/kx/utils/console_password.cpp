/*
 * Draws fixed numbers of digits, symbols and letters and then mixes their order. Characters and
 * swap positions alike come from UniformBelow, which reads single bytes from the RandomBytes the
 * caller passes in. The first failure of that source ends the work with an error, and no partial
 * password is returned.
 */
#include "wizard/components/kx/utils/console_password.h"

#include <utility>

#include "platform/crypto.h"

namespace ondra::wizard::params {
namespace {

constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

Result<> AppendDrawn(std::string& out, std::string_view alphabet, std::size_t count,
                     const RandomBytes& random) {
  for (std::size_t i = 0; i < count; ++i) {
    auto index = UniformBelow(alphabet.size(), random);
    if (!index) return Fail(index.error());
    out.push_back(alphabet[*index]);
  }
  return {};
}

// Fisher-Yates: every order of the characters is equally likely.
Result<> Shuffle(std::string& text, const RandomBytes& random) {
  // Position i - 1 may swap with itself, as a fair shuffle requires. Since i is the bound of the
  // draw, a text longer than 256 characters would fail here.
  for (std::size_t i = text.size(); i > 1; --i) {
    auto j = UniformBelow(i, random);
    if (!j) return Fail(j.error());
    std::swap(text[i - 1], text[*j]);
  }
  return {};
}

}  // namespace

RandomBytes SecureRandomBytes() {
  return [](std::span<unsigned char> buffer) { return platform::FillRandom(buffer); };
}

Result<std::size_t> UniformBelow(std::size_t bound, const RandomBytes& random) {
  constexpr std::size_t kByteValues = 256;
  if (bound == 0 || bound > kByteValues) return Fail("random bound out of range");
  // For bound 10 the limit is 250, so bytes 250 to 255 are drawn again; for the 52 letters it is
  // 208. The limit always exceeds 128, so fewer than two bytes are needed on average.
  const std::size_t limit = kByteValues - kByteValues % bound;
  for (;;) {
    unsigned char byte = 0;
    if (!random(std::span<unsigned char>(&byte, 1))) return Fail("random source failed");
    if (byte < limit) return byte % bound;
  }
}

Result<std::string> GenerateConsolePassword(const RandomBytes& random) {
  std::string password;
  password.reserve(kConsolePasswordLength);
  for (auto [alphabet, count] : {std::pair{kDigits, kConsolePasswordDigits},
                                 std::pair{kConsolePasswordSymbolSet, kConsolePasswordSymbols},
                                 std::pair{kLetters, kConsolePasswordLetters}}) {
    if (auto drawn = AppendDrawn(password, alphabet, count, random); !drawn) {
      return FailWrap("error generating console password", drawn.error());
    }
  }
  // Until this step the digits fill the first eight places, the symbols the next eight and the
  // letters the rest.
  if (auto shuffled = Shuffle(password, random); !shuffled) {
    return FailWrap("error generating console password", shuffled.error());
  }
  return password;
}

Result<std::string> GenerateConsolePassword() {
  return GenerateConsolePassword(SecureRandomBytes());
}

}  // namespace ondra::wizard::params
