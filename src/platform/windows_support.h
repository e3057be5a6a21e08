#pragma once

// What the Windows implementations of the platform layer share: the one
// place where UTF-8 becomes the API's wide strings and back, the text of a
// system error, owned handles, and the security of files only this user may
// open. Included by *_win32.cpp files only.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>
#include <string_view>
#include <utility>

#include "base/error.h"
#include "platform/native_handle.h"
#include "platform/windows_access.h"

namespace ondra::platform {

// Widen and Narrow convert between the program's UTF-8 and the API's UTF-16.
std::wstring Widen(std::string_view text);
std::string Narrow(std::wstring_view text);

// SystemErrorText is the system's own wording of an error code, without the
// full stop and line break it ends with.
std::string SystemErrorText(DWORD code);

// LastError is "<context>: <text of GetLastError()>".
Error LastError(std::string_view context);

inline HANDLE ToHandle(NativeHandle handle) { return reinterpret_cast<HANDLE>(handle); }
inline NativeHandle FromHandle(HANDLE handle) { return reinterpret_cast<NativeHandle>(handle); }

// OwnedHandle closes its handle when destroyed.
class OwnedHandle {
 public:
  OwnedHandle() = default;
  explicit OwnedHandle(HANDLE handle) : handle_(handle) {}
  OwnedHandle(OwnedHandle&& other) noexcept
      : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
  OwnedHandle& operator=(OwnedHandle&& other) noexcept {
    if (this != &other) Reset(std::exchange(other.handle_, INVALID_HANDLE_VALUE));
    return *this;
  }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  ~OwnedHandle() { Reset(); }

  HANDLE Get() const { return handle_; }
  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  HANDLE Release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }
  void Reset(HANDLE handle = INVALID_HANDLE_VALUE) {
    if (Valid()) ::CloseHandle(handle_);
    handle_ = handle;
  }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// PrivateSecurity holds security attributes whose access list lets the
// current user alone in (full control), protected from the folder's
// inherited entries: what a mode of 0600 or 0700 is on Linux.
class PrivateSecurity {
 public:
  static Result<PrivateSecurity> ForCurrentUser(PrivateReaders readers = PrivateReaders::UserAlone);
  PrivateSecurity(PrivateSecurity&& other) noexcept;
  PrivateSecurity& operator=(PrivateSecurity&&) = delete;
  PrivateSecurity(const PrivateSecurity&) = delete;
  PrivateSecurity& operator=(const PrivateSecurity&) = delete;
  ~PrivateSecurity();

  SECURITY_ATTRIBUTES* Attributes() { return &attributes_; }
  // Apply gives the file or folder at path this access list in place of
  // the one it has.
  Result<> Apply(const std::string& path) const;

 private:
  PrivateSecurity() = default;
  PSECURITY_DESCRIPTOR descriptor_ = nullptr;
  SECURITY_ATTRIBUTES attributes_{};
};

// IsOwnedByCurrentUser tells whether the file behind handle is owned by
// this process's user (or by the owner its token gives new objects, as the
// Administrators group for an elevated administrator), or lies on a volume
// that keeps no owners (FAT, exFAT), so that no other user owns it.
bool IsOwnedByCurrentUser(HANDLE handle);

// IsLink tells whether the file behind handle (opened with
// FILE_FLAG_OPEN_REPARSE_POINT) or at path is a reparse point that stands
// for another name: a symbolic link, a junction or a mount point. Other
// reparse points are files like any other.
bool IsLink(HANDLE handle);
bool IsLink(const std::wstring& path);

// SystemFolder is Windows' own folder of programs and libraries
// (C:\Windows\System32), found without the environment's help.
std::string SystemFolder();

// RandomHex gives count random bytes as hexadecimal, for names no one could
// have prepared.
Result<std::string> RandomHex(std::size_t count);

}  // namespace ondra::platform
