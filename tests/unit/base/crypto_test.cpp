/*
 * Checks the platform's crypto functions against fixed expected bytes and against their own
 * inverses. Expected values are written as hex or Base64 text, and one helper turns the hex into
 * raw bytes. The sealing tests go through seal and then open with the same nonce, so they hold
 * both directions to one byte layout.
 */
#include "platform/crypto.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ondra::platform {
namespace {

// Takes two digits at a time, so "b034" gives the bytes 0xB0 and 0x34. A last odd digit is
// dropped, and std::stoi throws on a pair that does not start with a hex digit.
std::string FromHex(std::string_view hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  }
  return bytes;
}

// Published test vectors: every system's provider must give these bytes, or
// a session sealed on one would not open on another.
TEST(Crypto, HmacSha256MatchesThePublishedVector) {
  auto mac = HmacSha256(std::string(20, '\x0b'), "Hi There");
  ASSERT_TRUE(mac) << mac.error().message();
  EXPECT_EQ(*mac, FromHex("b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"));
}

TEST(Crypto, AesGcmMatchesThePublishedVectorsAndOpensWhatItSeals) {
  struct Case {
    std::string text;
    std::string sealedHex;
  };
  const std::string key(kAesGcmKeySize, '\0');
  const std::string nonce(kAesGcmNonceSize, '\0');
  // Sealed bytes are the ciphertext followed by a 16-byte tag: no text gives 16 bytes, 16 bytes of
  // text give 32.
  const Case cases[] = {
      {"", "530f8afbc74536b9a963b4f1c4cb738b"},
      {std::string(16, '\0'), "cea7403d4d606b6e074ec5d3baf39d18d0d1c8a799996bf0265b98b5d48ab919"},
  };
  for (const auto& c : cases) {
    auto sealed = AesGcmSeal(key, nonce, c.text);
    ASSERT_TRUE(sealed) << sealed.error().message();
    EXPECT_EQ(*sealed, FromHex(c.sealedHex)) << c.sealedHex;
    auto opened = AesGcmOpen(key, nonce, *sealed);
    ASSERT_TRUE(opened) << opened.error().message();
    EXPECT_EQ(*opened, c.text);
  }
}

TEST(Crypto, AesGcmRefusesWhatWasAlteredOrSealedUnderAnotherKey) {
  const std::string key(kAesGcmKeySize, 'k');
  const std::string nonce(kAesGcmNonceSize, 'n');
  const std::string sealed = AesGcmSeal(key, nonce, "hunter2").value();
  std::string flipped = sealed;
  flipped[0] = static_cast<char>(flipped[0] ^ 1);
  std::string otherKey = key;
  otherKey[31] = 'x';
  struct Case {
    const char* what;
    std::string key;
    std::string sealed;
  };
  // The seven-byte text seals to 23 bytes, so the flipped bit lies in the ciphertext, and the ten
  // bytes left by the cut are fewer than the tag alone.
  const Case cases[] = {
      {"altered text", key, flipped},
      {"cut short", key, sealed.substr(0, 10)},
      {"another key", otherKey, sealed},
  };
  for (const auto& c : cases) {
    auto opened = AesGcmOpen(c.key, nonce, c.sealed);
    ASSERT_FALSE(opened) << c.what;
    EXPECT_EQ(opened.error().message(), "cipher: message authentication failed") << c.what;
  }
}

TEST(Crypto, Base64MatchesThePublishedVectors) {
  // The last row needs its length given, since the string would otherwise end at the NUL. Its bits
  // split into 0, 15, 63 and 62, which reaches both "/" and "+".
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\0\xff\xfe", 3), "AP/+"},
  };
  for (const auto& [bytes, text] : cases) {
    EXPECT_EQ(Base64Encode(bytes), text);
    EXPECT_EQ(Base64Decode(text).value(), bytes) << text;
  }
}

TEST(Crypto, RandomBytesAreFilledAndDiffer) {
  std::array<unsigned char, 32> first{};
  std::array<unsigned char, 32> second{};
  ASSERT_TRUE(FillRandom(first));
  ASSERT_TRUE(FillRandom(second));
  // Both arrays start as zeros, so a fill that reports success but writes nothing leaves them
  // equal and fails here.
  EXPECT_NE(first, second);
}

}  // namespace
}  // namespace ondra::platform
