/*
 * Implements the cryptography on OpenSSL. Sealing and opening both start in NewContext, which
 * checks the key and nonce sizes and fixes the direction; the data then passes through one update
 * call and one final call. A sealed text is the ciphertext followed by its tag, so opening splits
 * off the last 16 bytes first. The two HMAC functions share one helper and differ in digest and
 * length.
 */
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <limits>
#include <memory>

#include "platform/crypto.h"

namespace ondra::platform {
namespace {

constexpr const char* kOpenFailure = "cipher: message authentication failed";

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const unsigned char* Bytes(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}
unsigned char* Bytes(std::string& text) { return reinterpret_cast<unsigned char*>(text.data()); }

// The sizes are checked first because the init calls get bare pointers and read as many bytes as
// the cipher needs. Twelve bytes is OpenSSL's default nonce length for GCM, so no call to set it
// is needed.
Result<CipherContext> NewContext(std::string_view key, std::string_view nonce, bool encrypt) {
  if (key.size() != kAesGcmKeySize || nonce.size() != kAesGcmNonceSize) {
    return Fail("cipher initialisation failed");
  }
  CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!context) return Fail("out of memory");
  const int ok =
      encrypt
          ? EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, Bytes(key), Bytes(nonce))
          : EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, Bytes(key), Bytes(nonce));
  if (ok != 1) return Fail("cipher initialisation failed");
  return context;
}

}  // namespace

// RAND_bytes counts in int, so a larger buffer is refused rather than partly filled.
bool FillRandom(std::span<unsigned char> buffer) {
  return buffer.size() <= static_cast<std::size_t>(std::numeric_limits<int>::max()) &&
         RAND_bytes(buffer.data(), static_cast<int>(buffer.size())) == 1;
}

namespace {

// The length must be the digest's own output size, since HMAC writes that many bytes into mac; the
// size it reports is checked against it.
Result<std::string> Hmac(const EVP_MD* digest, std::size_t length, std::string_view key,
                         std::string_view message) {
  std::string mac(length, '\0');
  unsigned int size = 0;
  if (HMAC(digest, key.data(), static_cast<int>(key.size()), Bytes(message), message.size(),
           Bytes(mac), &size) == nullptr ||
      size != mac.size()) {
    return Fail("hmac failed");
  }
  return mac;
}

}  // namespace

Result<std::string> HmacSha256(std::string_view key, std::string_view message) {
  return Hmac(EVP_sha256(), 32, key, message);
}

Result<std::string> HmacSha1(std::string_view key, std::string_view message) {
  return Hmac(EVP_sha1(), 20, key, message);
}

Result<std::string> AesGcmSeal(std::string_view key, std::string_view nonce,
                               std::string_view text) {
  auto context = NewContext(key, nonce, true);
  if (!context) return Fail(context.error());
  std::string sealed(text.size() + kAesGcmTagSize, '\0');
  int written = 0;
  int last = 0;
  // The tag exists only after the final call, so it is fetched last and written right behind the
  // ciphertext: 5 bytes of text give 21 sealed bytes.
  if (EVP_EncryptUpdate(context->get(), Bytes(sealed), &written, Bytes(text),
                        static_cast<int>(text.size())) != 1 ||
      EVP_EncryptFinal_ex(context->get(), Bytes(sealed) + written, &last) != 1 ||
      EVP_CIPHER_CTX_ctrl(context->get(), EVP_CTRL_GCM_GET_TAG, kAesGcmTagSize,
                          Bytes(sealed) + written + last) != 1) {
    return Fail("cipher: seal failed");
  }
  sealed.resize(static_cast<std::size_t>(written + last) + kAesGcmTagSize);
  return sealed;
}

Result<std::string> AesGcmOpen(std::string_view key, std::string_view nonce,
                               std::string_view sealed) {
  // Anything shorter than a tag cannot be genuine, and the subtractions below would wrap around.
  if (sealed.size() < kAesGcmTagSize) return Fail(kOpenFailure);
  auto context = NewContext(key, nonce, false);
  if (!context) return Fail(context.error());
  std::string tag(sealed.substr(sealed.size() - kAesGcmTagSize));
  std::string text(sealed.size() - kAesGcmTagSize, '\0');
  int written = 0;
  int last = 0;
  // The expected tag must be set before the final call, which does the comparison. Until that
  // succeeds the decrypted bytes are unverified, so a failure returns only the error.
  if (EVP_DecryptUpdate(context->get(), Bytes(text), &written, Bytes(sealed),
                        static_cast<int>(text.size())) != 1 ||
      EVP_CIPHER_CTX_ctrl(context->get(), EVP_CTRL_GCM_SET_TAG, kAesGcmTagSize, Bytes(tag)) != 1 ||
      EVP_DecryptFinal_ex(context->get(), Bytes(text) + written, &last) != 1) {
    return Fail(kOpenFailure);
  }
  text.resize(static_cast<std::size_t>(written + last));
  return text;
}

std::string Base64Encode(std::string_view bytes) {
  // The extra byte is for the terminating zero EVP_EncodeBlock writes: 4 bytes need 4 * 2 + 1 = 9,
  // and the returned size, 8, trims it off.
  std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int size = EVP_EncodeBlock(Bytes(text), Bytes(bytes), static_cast<int>(bytes.size()));
  text.resize(static_cast<std::size_t>(size));
  return text;
}

Result<std::string> Base64Decode(std::string_view text) {
  // For "TQ==" the padding is 2: the decoder reports 3 bytes, and 3 - 2 leaves the single real
  // one.
  const std::size_t padding = text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0;
  std::string bytes(text.size() / 4 * 3, '\0');
  const int size = EVP_DecodeBlock(Bytes(bytes), Bytes(text), static_cast<int>(text.size()));
  if (size < 0) return Fail("illegal base64 data");
  // The block decoder counts the padding as zero bytes.
  bytes.resize(static_cast<std::size_t>(size) - padding);
  return bytes;
}

}  // namespace ondra::platform
