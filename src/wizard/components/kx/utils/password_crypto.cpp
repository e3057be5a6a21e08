/*
 * Turns a password into storable text and back, using AES-GCM under a key tied to one user.
 * Encryption and decryption both reach the key through CreateAESGCM and DeriveEncryptionKey, which
 * derive it anew on each call, so a text opens only with the same user name, home and secret it
 * was made with. The stored form is Base64 of the nonce followed by the sealed bytes. The
 * overloads without a user look up the current one and pass it on.
 */
#include "wizard/components/kx/utils/password_crypto.h"

#include "platform/crypto.h"
#include "platform/user_secret.h"

namespace ondra::wizard::session {
namespace {

constexpr std::size_t kKeySize = platform::kAesGcmKeySize;
constexpr std::size_t kNonceSize = platform::kAesGcmNonceSize;

}  // namespace

Result<std::string> DeriveEncryptionKey(const platform::UserIdentity& user) {
  auto secret = platform::UserSecret(user.home, kKeySize);
  if (!secret) return FailWrap("failed to read user secret", secret.error());
  // User "kx" with home "/home/kx" gives "kx-/home/kx". Changing this format changes the key, and
  // texts stored earlier no longer open.
  const std::string binding = fmt::format("{}-{}", user.name, user.home);
  auto key = platform::HmacSha256(*secret, binding);
  if (!key) return Fail("failed to derive key");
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
  // A fresh nonce for each call is essential: AES-GCM loses its protection when a nonce repeats
  // under one key. It also makes two encryptions of the same password differ.
  std::string nonce(kNonceSize, '\0');
  if (!platform::FillRandom(
          std::span(reinterpret_cast<unsigned char*>(nonce.data()), kNonceSize))) {
    return FailWrap("failed to generate nonce", Error("random source failed"));
  }
  auto sealed = platform::AesGcmSeal(cipher->key, nonce, text);
  if (!sealed) return Fail(sealed.error());
  // The nonce is not secret and travels in front, where DecryptPassword cuts it off by its fixed
  // size.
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
  // AES-GCM authenticates what it opens, so altered bytes or another user's key give an error
  // instead of garbled text.
  auto text = platform::AesGcmOpen(cipher->key, std::string_view(*bytes).substr(0, kNonceSize),
                                   std::string_view(*bytes).substr(kNonceSize));
  if (!text) return FailWrap("failed to open cipher", text.error());
  return text;
}

Result<std::string> DecryptPassword(const std::string& stored) {
  auto user = platform::CurrentUser();
  if (!user) return FailWrap("failed to get current user", user.error());
  return DecryptPassword(stored, *user);
}

std::string EncodeBase64(const std::string& bytes) { return platform::Base64Encode(bytes); }

Result<std::string> DecodeBase64(const std::string& text) {
  static constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  // The longer ending is tested first, because a text ending in "==" also ends in "=".
  const std::size_t padding = text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0;
  // A text wholly in the alphabet gives npos, the largest value, and passes. Otherwise the first
  // foreign character must not come before the padding: "QQ==" has it at 2 and passes, "Q===" has
  // it at 1 and is refused.
  const bool wellFormed =
      text.size() % 4 == 0 && text.find_first_not_of(kAlphabet) >= text.size() - padding;
  if (!wellFormed) return Fail("illegal base64 data");
  // The last character before the padding carries bits that no byte uses
  // (four before "==", two before "="). They must be zero: otherwise several
  // texts would decode to the same bytes, and only one of them is the
  // encoding of those bytes.
  if (padding > 0) {
    // The index in the alphabet is the character's six-bit value. In "QQ==" the last Q is 16,
    // whose low four bits are zero; in "QR==" R is 17, so the text is refused.
    const auto last = kAlphabet.find(text[text.size() - padding - 1]);
    const std::size_t unusedBits = padding == 2 ? 0x0f : 0x03;
    if ((last & unusedBits) != 0) return Fail("illegal base64 data");
  }
  return platform::Base64Decode(text);
}

}  // namespace ondra::wizard::session
