// windows.h (through windows_support.h) first: the cryptography headers
// build on its types.
#include "platform/windows_support.h"

#include <bcrypt.h>
#include <wincrypt.h>

#include "platform/crypto.h"

namespace ondra::platform {
namespace {

constexpr const char* kOpenFailure = "cipher: message authentication failed";

// NTSTATUS is signed: success and informational codes are zero or above, warnings and errors are
// negative.
bool Succeeded(NTSTATUS status) { return status >= 0; }

PUCHAR Bytes(std::string_view text) {
  // The API takes non-const pointers for input it only reads.
  return reinterpret_cast<PUCHAR>(const_cast<char*>(text.data()));
}
PUCHAR Bytes(std::string& text) { return reinterpret_cast<PUCHAR>(text.data()); }

// Owns a provider handle and closes it on destruction. A failed open leaves the handle null, so
// users test Get() before relying on it. Copying is deleted because two owners would close the
// same handle twice.
class Algorithm {
 public:
  Algorithm(const wchar_t* name, ULONG flags) {
    if (!Succeeded(::BCryptOpenAlgorithmProvider(&handle_, name, nullptr, flags)))
      handle_ = nullptr;
  }
  ~Algorithm() {
    if (handle_ != nullptr) ::BCryptCloseAlgorithmProvider(handle_, 0);
  }
  Algorithm(const Algorithm&) = delete;
  Algorithm& operator=(const Algorithm&) = delete;
  BCRYPT_ALG_HANDLE Get() const { return handle_; }

 private:
  BCRYPT_ALG_HANDLE handle_ = nullptr;
};

// Owns a key handle. Sealing and opening declare it after their Algorithm, so it is destroyed
// before the provider it came from is closed.
class Key {
 public:
  Key() = default;
  ~Key() {
    if (handle_ != nullptr) ::BCryptDestroyKey(handle_);
  }
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  // For the API to store a new handle in. Use it on an empty Key only: a handle already held would
  // be overwritten without being destroyed.
  BCRYPT_KEY_HANDLE* Out() { return &handle_; }
  BCRYPT_KEY_HANDLE Get() const { return handle_; }

 private:
  BCRYPT_KEY_HANDLE handle_ = nullptr;
};

// AesGcm prepares an AES-256 key in GCM mode; false when the provider
// refuses (a key or nonce of the wrong size among others).
bool AesGcmKey(const Algorithm& aes, std::string_view key, std::string_view nonce, Key& out) {
  if (aes.Get() == nullptr || key.size() != kAesGcmKeySize || nonce.size() != kAesGcmNonceSize) {
    return false;
  }
  const wchar_t* mode = BCRYPT_CHAIN_MODE_GCM;
  // The mode is set on the provider before the key is made, because the key takes it over from
  // there. The size is in bytes and comes from the literal; sizeof(mode) would give the size of a
  // pointer.
  if (!Succeeded(::BCryptSetProperty(aes.Get(), BCRYPT_CHAINING_MODE,
                                     reinterpret_cast<PUCHAR>(const_cast<wchar_t*>(mode)),
                                     sizeof(BCRYPT_CHAIN_MODE_GCM), 0))) {
    return false;
  }
  return Succeeded(::BCryptGenerateSymmetricKey(aes.Get(), out.Out(), nullptr, 0, Bytes(key),
                                                static_cast<ULONG>(key.size()), 0));
}

// The structure holds pointers, not copies, so the nonce and tag buffers must outlive the cipher
// call that uses it. Encryption writes the tag through pbTag; decryption reads the expected one
// from it.
BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO ModeInfo(std::string_view nonce, PUCHAR tag) {
  BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO info;
  // Clears the structure and sets its size and version fields, so it must come before the
  // assignments.
  BCRYPT_INIT_AUTH_MODE_INFO(info);
  info.pbNonce = Bytes(nonce);
  info.cbNonce = static_cast<ULONG>(nonce.size());
  info.pbTag = tag;
  info.cbTag = static_cast<ULONG>(kAesGcmTagSize);
  return info;
}

}  // namespace

bool FillRandom(std::span<unsigned char> buffer) {
  // The API counts in 32 bits; a longer buffer would have its length cut by the cast and be left
  // partly unfilled.
  if (buffer.size() > 0xFFFFFFFFu) return false;
  if (buffer.empty()) return true;
  return Succeeded(::BCryptGenRandom(nullptr, buffer.data(), static_cast<ULONG>(buffer.size()),
                                     BCRYPT_USE_SYSTEM_PREFERRED_RNG));
}

namespace {

// The length must equal the digest's output size, 32 for SHA-256 and 20 for SHA-1, as it is passed
// on as the size of the result buffer.
Result<std::string> Hmac(LPCWSTR digest, std::size_t length, std::string_view key,
                         std::string_view message) {
  // The flag opens the algorithm as a keyed HMAC, which is what makes the key given to
  // BCryptCreateHash count.
  Algorithm sha(digest, BCRYPT_ALG_HANDLE_HMAC_FLAG);
  if (sha.Get() == nullptr) return Fail("hmac failed");
  BCRYPT_HASH_HANDLE hash = nullptr;
  if (!Succeeded(::BCryptCreateHash(sha.Get(), &hash, nullptr, 0, Bytes(key),
                                    static_cast<ULONG>(key.size()), 0))) {
    return Fail("hmac failed");
  }
  std::string mac(length, '\0');
  // The outcome is kept in a variable so that the hash is destroyed on success and failure alike,
  // and before sha closes its provider.
  const bool ok =
      Succeeded(::BCryptHashData(hash, Bytes(message), static_cast<ULONG>(message.size()), 0)) &&
      Succeeded(::BCryptFinishHash(hash, Bytes(mac), static_cast<ULONG>(mac.size()), 0));
  ::BCryptDestroyHash(hash);
  if (!ok) return Fail("hmac failed");
  return mac;
}

}  // namespace

Result<std::string> HmacSha256(std::string_view key, std::string_view message) {
  return Hmac(BCRYPT_SHA256_ALGORITHM, 32, key, message);
}

Result<std::string> HmacSha1(std::string_view key, std::string_view message) {
  return Hmac(BCRYPT_SHA1_ALGORITHM, 20, key, message);
}

Result<std::string> AesGcmSeal(std::string_view key, std::string_view nonce,
                               std::string_view text) {
  Algorithm aes(BCRYPT_AES_ALGORITHM, 0);
  Key handle;
  if (!AesGcmKey(aes, key, nonce, handle)) return Fail("cipher initialisation failed");
  std::string sealed(text.size() + kAesGcmTagSize, '\0');
  // The tag pointer aims just past the ciphertext, so the API writes the tag in place: for 5 bytes
  // of text, ciphertext fills 0 to 4 and the tag 5 to 20.
  auto info = ModeInfo(nonce, Bytes(sealed) + text.size());
  ULONG written = 0;
  // The null IV arguments are intended: in GCM the nonce travels in info. No padding is used, so
  // the output is exactly as long as the text and any other count is a failure.
  if (!Succeeded(::BCryptEncrypt(handle.Get(), Bytes(text), static_cast<ULONG>(text.size()), &info,
                                 nullptr, 0, Bytes(sealed), static_cast<ULONG>(text.size()),
                                 &written, 0)) ||
      written != text.size()) {
    return Fail("cipher: seal failed");
  }
  return sealed;
}

Result<std::string> AesGcmOpen(std::string_view key, std::string_view nonce,
                               std::string_view sealed) {
  // Keeps the length computed below from wrapping around.
  if (sealed.size() < kAesGcmTagSize) return Fail(kOpenFailure);
  Algorithm aes(BCRYPT_AES_ALGORITHM, 0);
  Key handle;
  if (!AesGcmKey(aes, key, nonce, handle)) return Fail("cipher initialisation failed");
  const std::size_t length = sealed.size() - kAesGcmTagSize;
  std::string tag(sealed.substr(length));
  std::string text(length, '\0');
  auto info = ModeInfo(nonce, Bytes(tag));
  ULONG written = 0;
  // The API compares the tag itself and returns a failure status on a mismatch. The text is handed
  // out only after that check has passed.
  if (!Succeeded(::BCryptDecrypt(handle.Get(), Bytes(sealed), static_cast<ULONG>(length), &info,
                                 nullptr, 0, Bytes(text), static_cast<ULONG>(length), &written,
                                 0)) ||
      written != length) {
    return Fail(kOpenFailure);
  }
  return text;
}

std::string Base64Encode(std::string_view bytes) {
  if (bytes.empty()) return {};
  // Without the NOCRLF flag the API breaks its output into lines, and the text would differ from
  // what the OpenSSL side makes.
  constexpr DWORD kFlags = CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF;
  DWORD size = 0;
  const auto* data = reinterpret_cast<const BYTE*>(bytes.data());
  const auto length = static_cast<DWORD>(bytes.size());
  // This call with no buffer only asks for the size, terminating zero included: 9 for 4 input
  // bytes, of which 8 are text.
  if (!::CryptBinaryToStringA(data, length, kFlags, nullptr, &size)) return {};
  std::string text(size, '\0');
  if (!::CryptBinaryToStringA(data, length, kFlags, text.data(), &size)) return {};
  text.resize(size);  // the second call counts without the terminating zero
  return text;
}

Result<std::string> Base64Decode(std::string_view text) {
  // Must be handled here: the API takes a length of zero to mean that the text runs to a
  // terminating zero, which a string_view need not have.
  if (text.empty()) return std::string();
  DWORD size = 0;
  const auto length = static_cast<DWORD>(text.size());
  // The first call asks for the size and the second decodes. Padding is not counted in the result,
  // so nothing is subtracted for it.
  if (!::CryptStringToBinaryA(text.data(), length, CRYPT_STRING_BASE64, nullptr, &size, nullptr,
                              nullptr)) {
    return Fail("illegal base64 data");
  }
  std::string bytes(size, '\0');
  if (!::CryptStringToBinaryA(text.data(), length, CRYPT_STRING_BASE64,
                              reinterpret_cast<BYTE*>(bytes.data()), &size, nullptr, nullptr)) {
    return Fail("illegal base64 data");
  }
  bytes.resize(size);
  return bytes;
}

}  // namespace ondra::platform
