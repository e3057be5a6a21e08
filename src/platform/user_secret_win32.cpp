// windows.h (through windows_support.h) comes before the headers built on it.
#include "platform/windows_support.h"

#include <dpapi.h>

#include <memory>
#include <vector>

#include "platform/crypto.h"
#include "platform/user_secret.h"

namespace ondra::platform {
namespace {

// The key file holds the random secret sealed by the system's data
// protection for this account: another account cannot open it even when it
// can read the file, and the file is private to this user as well.

constexpr const char* kFolder = "\\.ondra";
constexpr const char* kFile = "\\session.key";

// Reads GetLastError itself, so call it straight after the failing system call, before anything
// that could overwrite that value.
Error SecretError(std::string_view what, const std::string& path) {
  return Error(
      fmt::format("user secret: {} {}: {}", what, path, SystemErrorText(::GetLastError())));
}

// The data protection calls allocate their output with LocalAlloc, so it must go back through
// LocalFree, not delete.
struct LocalMemory {
  void operator()(BYTE* memory) const { ::LocalFree(memory); }
};

// Seals the secret for the current account; path serves only the error text. The const_cast is
// there because DATA_BLOB has no const form, and the input is only read.
Result<std::string> Protect(const std::string& secret, const std::string& path) {
  DATA_BLOB in{static_cast<DWORD>(secret.size()),
               reinterpret_cast<BYTE*>(const_cast<char*>(secret.data()))};
  DATA_BLOB out{};
  // With the UI forbidden the call fails where it would otherwise show a prompt.
  if (!::CryptProtectData(&in, L"Ondra session key", nullptr, nullptr, nullptr,
                          CRYPTPROTECT_UI_FORBIDDEN, &out)) {
    return Fail(SecretError("seal", path));
  }
  std::unique_ptr<BYTE, LocalMemory> owned(out.pbData);
  // The length is passed on because sealed data is binary and may contain zero bytes.
  return std::string(reinterpret_cast<const char*>(out.pbData), out.cbData);
}

// Reverses Protect, and fails for data sealed by another account or altered since.
Result<std::string> Unprotect(const std::string& sealed, const std::string& path) {
  DATA_BLOB in{static_cast<DWORD>(sealed.size()),
               reinterpret_cast<BYTE*>(const_cast<char*>(sealed.data()))};
  DATA_BLOB out{};
  if (!::CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                            &out)) {
    return Fail(SecretError("open", path));
  }
  // owned frees the buffer on return, after the wipe below, so the plain secret is not left behind
  // in released memory.
  std::unique_ptr<BYTE, LocalMemory> owned(out.pbData);
  std::string secret(reinterpret_cast<const char*>(out.pbData), out.cbData);
  ::SecureZeroMemory(out.pbData, out.cbData);
  return secret;
}

// Opens the file, checks it through the open handle, reads it whole and unseals it. The checks and
// the read share one handle, so they concern the same file even if the name is changed in between.
Result<std::string> ReadSecret(const std::string& path, std::size_t size) {
  // Not through a link: the name itself must be this user's regular file.
  OwnedHandle file(::CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!file.Valid()) return Fail(SecretError("open", path));
  BY_HANDLE_FILE_INFORMATION info{};
  // The open flag makes a link open as itself instead of its target, which lets IsLink refuse it
  // here.
  const bool regular = ::GetFileInformationByHandle(file.Get(), &info) &&
                       (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
                       !IsLink(file.Get()) && ::GetFileType(file.Get()) == FILE_TYPE_DISK;
  if (!regular || !IsOwnedByCurrentUser(file.Get())) {
    return Fail(fmt::format("user secret: {} is not a private file of this user", path));
  }
  std::string sealed(info.nFileSizeLow, '\0');
  DWORD got = 0;
  // The size tests stand first, so nothing is read from a file above 1 MiB.
  if (info.nFileSizeHigh != 0 || info.nFileSizeLow > (1u << 20) ||
      !::ReadFile(file.Get(), sealed.data(), info.nFileSizeLow, &got, nullptr) ||
      got != info.nFileSizeLow) {
    return Fail(fmt::format("user secret: {} is short", path));
  }
  auto secret = Unprotect(sealed, path);
  if (!secret) return secret;
  // The size can be compared only after unsealing, since the sealed form is longer than the
  // secret.
  if (secret->size() != size) return Fail(fmt::format("user secret: {} is short", path));
  return secret;
}

// CreateSecret writes the whole sealed secret under a temporary name and
// moves it into place without replacing, so a reader never sees a short key
// and, when another process won the race, its key is kept.
Result<> CreateSecret(const std::string& folder, const std::string& path, std::size_t size,
                      PrivateSecurity& security) {
  std::string secret(size, '\0');
  if (!FillRandom(std::span(reinterpret_cast<unsigned char*>(secret.data()), size))) {
    return Fail(fmt::format("user secret: random {}: random source failed", path));
  }
  // The plain bytes are wiped as soon as the sealed copy exists, and before the result is tested,
  // so a failed seal wipes them too.
  auto sealed = Protect(secret, path);
  ::SecureZeroMemory(secret.data(), secret.size());
  if (!sealed) return Fail(sealed.error());
  // The random suffix keeps processes creating a key at the same time apart; CREATE_NEW below
  // fails if the name is taken after all.
  auto suffix = RandomHex(6);
  if (!suffix) return Fail(suffix.error());
  const std::wstring temporary = Widen(folder + "\\.session.key" + *suffix);
  // The access list is given at creation, so the file never exists with the folder's inherited
  // rights. Share mode 0 keeps others from opening it while it is written.
  OwnedHandle file(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, security.Attributes(),
                                 CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return Fail(SecretError("create", path));
  DWORD written = 0;
  bool ok = ::WriteFile(file.Get(), sealed->data(), static_cast<DWORD>(sealed->size()), &written,
                        nullptr) &&
            written == sealed->size() && ::FlushFileBuffers(file.Get());
  // Taken before the handle is closed, which could change the last error.
  DWORD code = ::GetLastError();
  // Must come before the move: a handle opened without sharing would make MoveFileExW fail.
  file.Reset();
  // Without the replace flag the move fails if the key file already exists. That is taken as
  // success, and the caller then reads the existing key.
  if (ok && !::MoveFileExW(temporary.c_str(), Widen(path).c_str(), MOVEFILE_WRITE_THROUGH)) {
    code = ::GetLastError();
    ok = code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS;
  }
  ::DeleteFileW(temporary.c_str());
  // The delete above has nothing to do after a successful move; it removes the temporary file when
  // the write failed or another key was there first.
  if (!ok) {
    return Fail(fmt::format("user secret: write {}: {}", path, SystemErrorText(code)));
  }
  return {};
}

}  // namespace

Result<std::string> UserSecret(const std::string& home, std::size_t size) {
  if (home.empty()) return Fail("user secret: no home folder");
  const std::string folder = home + kFolder;
  const std::string path = folder + kFile;
  // One access list serves both the folder and the key file, so it is built before either is made.
  auto security = PrivateSecurity::ForCurrentUser();
  if (!security) return Fail(Wrap("user secret", security.error()));
  // On later runs the folder is already there, so that error is expected.
  if (!::CreateDirectoryW(Widen(folder).c_str(), security->Attributes()) &&
      ::GetLastError() != ERROR_ALREADY_EXISTS) {
    return Fail(SecretError("mkdir", folder));
  }
  // Only a name that does not exist leads to creation. Another failure, such as denied access,
  // goes on to ReadSecret, whose open reports it.
  if (::GetFileAttributesW(Widen(path).c_str()) == INVALID_FILE_ATTRIBUTES &&
      (::GetLastError() == ERROR_FILE_NOT_FOUND || ::GetLastError() == ERROR_PATH_NOT_FOUND)) {
    if (auto made = CreateSecret(folder, path, size, *security); !made) return Fail(made.error());
  }
  // Read back even after creation, because the file may hold another process's key instead of the
  // one just generated.
  return ReadSecret(path, size);
}

}  // namespace ondra::platform
