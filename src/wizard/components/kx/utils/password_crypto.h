#pragma once

// The SSH password is the one answer that is written to disk only encrypted:
// AES-256-GCM under a key that the same account can derive again and no
// other account can.

#include <string>

#include "base/error.h"
#include "platform/user.h"

namespace ondra::wizard::session {

// AesGcm is the cipher for one account: the AES-256 key, derived afresh each
// time and never stored.
struct AesGcm {
  std::string key;  // 32 bytes
};

// DeriveEncryptionKey gives the 32-byte key of `user`: HMAC-SHA256, keyed by
// the account's private random secret (platform::UserSecret, made on first
// use), over "<user name>-<home folder>". The name and folder alone are
// public, so they only bind the key to the account; the secret makes it
// unguessable for anyone who cannot read that account's files.
Result<std::string> DeriveEncryptionKey(const platform::UserIdentity& user);
Result<std::string> DeriveEncryptionKey();  // the current user

Result<AesGcm> CreateAESGCM(const platform::UserIdentity& user);
Result<AesGcm> CreateAESGCM();  // the current user

// EncryptPassword gives standard base64 of a fresh 12-byte nonce followed by
// the ciphertext with its 16-byte tag appended. The same text never gives
// the same form twice.
Result<std::string> EncryptPassword(const std::string& text, const platform::UserIdentity& user);
Result<std::string> EncryptPassword(const std::string& text);

// DecryptPassword opens a form made by EncryptPassword for the same account;
// a form of another account, or an altered one, is an error.
Result<std::string> DecryptPassword(const std::string& stored, const platform::UserIdentity& user);
Result<std::string> DecryptPassword(const std::string& stored);

// Base64 in the standard alphabet with padding; decoding is strict.
std::string EncodeBase64(const std::string& bytes);
Result<std::string> DecodeBase64(const std::string& text);

}  // namespace ondra::wizard::session
