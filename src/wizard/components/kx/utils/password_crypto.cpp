#include "wizard/components/kx/utils/password_crypto.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <memory>

#include "platform/user_secret.h"

namespace ondra::wizard::session {
namespace {

constexpr int kKeySize = 32;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;
constexpr const char* kOpenFailure = "cipher: message authentication failed";

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const unsigned char* Bytes(const std::string& text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}
unsigned char* Bytes(std::string& text) { return reinterpret_cast<unsigned char*>(text.data()); }

Result<CipherContext> NewContext(const AesGcm& cipher, const std::string& nonce, bool encrypt) {
  CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!context) return Fail("out of memory");
  const int ok = encrypt ? EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr,
                                              Bytes(cipher.key), Bytes(nonce))
                         : EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr,
                                              Bytes(cipher.key), Bytes(nonce));
  if (ok != 1) return Fail("cipher initialisation failed");
  return context;
}

Result<std::string> Seal(const AesGcm& cipher, const std::string& nonce, const std::string& text) {
  auto context = NewContext(cipher, nonce, true);
  if (!context) return Fail(context.error());
  std::string sealed(text.size() + kTagSize, '\0');
  int written = 0;
  int last = 0;
  if (EVP_EncryptUpdate(context->get(), Bytes(sealed), &written, Bytes(text),
                        static_cast<int>(text.size())) != 1 ||
      EVP_EncryptFinal_ex(context->get(), Bytes(sealed) + written, &last) != 1 ||
      EVP_CIPHER_CTX_ctrl(context->get(), EVP_CTRL_GCM_GET_TAG, kTagSize,
                          Bytes(sealed) + written + last) != 1) {
    return Fail("cipher: seal failed");
  }
  sealed.resize(static_cast<std::size_t>(written + last + kTagSize));
  return sealed;
}

Result<std::string> Open(const AesGcm& cipher, const std::string& nonce,
                         const std::string& sealed) {
  if (sealed.size() < kTagSize) return Fail(kOpenFailure);
  auto context = NewContext(cipher, nonce, false);
  if (!context) return Fail(context.error());
  std::string tag = sealed.substr(sealed.size() - kTagSize);
  std::string text(sealed.size() - kTagSize, '\0');
  int written = 0;
  int last = 0;
  if (EVP_DecryptUpdate(context->get(), Bytes(text), &written, Bytes(sealed),
                        static_cast<int>(text.size())) != 1 ||
      EVP_CIPHER_CTX_ctrl(context->get(), EVP_CTRL_GCM_SET_TAG, kTagSize, Bytes(tag)) != 1 ||
      EVP_DecryptFinal_ex(context->get(), Bytes(text) + written, &last) != 1) {
    return Fail(kOpenFailure);
  }
  text.resize(static_cast<std::size_t>(written + last));
  return text;
}

}  // namespace

Result<std::string> DeriveEncryptionKey(const platform::UserIdentity& user) {
  auto secret = platform::UserSecret(user.home, kKeySize);
  if (!secret) return FailWrap("failed to read user secret", secret.error());
  const std::string binding = fmt::format("{}-{}", user.name, user.home);
  std::string key(kKeySize, '\0');
  unsigned int size = 0;
  if (HMAC(EVP_sha256(), secret->data(), static_cast<int>(secret->size()), Bytes(binding),
           binding.size(), Bytes(key), &size) == nullptr ||
      size != kKeySize) {
    return Fail("failed to derive key");
  }
  return key;
}

Result<std::string> DeriveEncryptionKey() {
  auto user = platform::CurrentUser();
  if (!user) return FailWrap("failed to get current user", user.error());
  return DeriveEncryptionKey(*user);
}

Result<AesGcm> CreateAESGCM(const platform::UserIdentity& user) {
  auto key = DeriveEncryptionKey(user);
  if (!key) return Fail(key.error());
  return AesGcm{std::move(*key)};
}

Result<AesGcm> CreateAESGCM() {
  auto user = platform::CurrentUser();
  if (!user) return FailWrap("failed to get current user", user.error());
  return CreateAESGCM(*user);
}

Result<std::string> EncryptPassword(const std::string& text, const platform::UserIdentity& user) {
  auto cipher = CreateAESGCM(user);
  if (!cipher) return Fail(cipher.error());
  std::string nonce(kNonceSize, '\0');
  if (RAND_bytes(Bytes(nonce), kNonceSize) != 1) {
    return FailWrap("failed to generate nonce", Error("random source failed"));
  }
  auto sealed = Seal(*cipher, nonce, text);
  if (!sealed) return Fail(sealed.error());
  return EncodeBase64(nonce + *sealed);
}

Result<std::string> EncryptPassword(const std::string& text) {
  auto user = platform::CurrentUser();
  if (!user) return FailWrap("failed to get current user", user.error());
  return EncryptPassword(text, *user);
}

Result<std::string> DecryptPassword(const std::string& stored, const platform::UserIdentity& user) {
  auto bytes = DecodeBase64(stored);
  if (!bytes) return FailWrap("failed to decode password", bytes.error());
  // Checked before the key is made: a form this short needs no key to refuse.
  if (bytes->size() < kNonceSize) return Fail("invalid encrypted data");
  auto cipher = CreateAESGCM(user);
  if (!cipher) return Fail(cipher.error());
  auto text = Open(*cipher, bytes->substr(0, kNonceSize), bytes->substr(kNonceSize));
  if (!text) return FailWrap("failed to open cipher", text.error());
  return text;
}

Result<std::string> DecryptPassword(const std::string& stored) {
  auto user = platform::CurrentUser();
  if (!user) return FailWrap("failed to get current user", user.error());
  return DecryptPassword(stored, *user);
}

std::string EncodeBase64(const std::string& bytes) {
  std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int size = EVP_EncodeBlock(Bytes(text), Bytes(bytes), static_cast<int>(bytes.size()));
  text.resize(static_cast<std::size_t>(size));
  return text;
}

Result<std::string> DecodeBase64(const std::string& text) {
  static constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  const std::size_t padding = text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0;
  const bool wellFormed =
      text.size() % 4 == 0 && text.find_first_not_of(kAlphabet) >= text.size() - padding;
  if (!wellFormed) return Fail("illegal base64 data");
  // The last character before the padding carries bits that no byte uses
  // (four before "==", two before "="). They must be zero: otherwise several
  // texts would decode to the same bytes, and only one of them is the
  // encoding of those bytes.
  if (padding > 0) {
    const auto last = kAlphabet.find(text[text.size() - padding - 1]);
    const std::size_t unusedBits = padding == 2 ? 0x0f : 0x03;
    if ((last & unusedBits) != 0) return Fail("illegal base64 data");
  }
  std::string bytes(text.size() / 4 * 3, '\0');
  const int size = EVP_DecodeBlock(Bytes(bytes), Bytes(text), static_cast<int>(text.size()));
  if (size < 0) return Fail("illegal base64 data");
  bytes.resize(static_cast<std::size_t>(size) - padding);
  return bytes;
}

}  // namespace ondra::wizard::session
