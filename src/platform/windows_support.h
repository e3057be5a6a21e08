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
  static Result<PrivateSecurity> ForCurrentUser();
  PrivateSecurity(PrivateSecurity&& other) noexcept;
  PrivateSecurity& operator=(PrivateSecurity&&) = delete;
  PrivateSecurity(const PrivateSecurity&) = delete;
  PrivateSecurity& operator=(const PrivateSecurity&) = delete;
  ~PrivateSecurity();

  SECURITY_ATTRIBUTES* Attributes() { return &attributes_; }

 private:
  PrivateSecurity() = default;
  PSECURITY_DESCRIPTOR descriptor_ = nullptr;
  SECURITY_ATTRIBUTES attributes_{};
};

// IsOwnedByCurrentUser tells whether the object behind handle is owned by
// this process's user (or by the owner its token gives new objects, as the
// Administrators group for an elevated administrator).
bool IsOwnedByCurrentUser(HANDLE handle);

// RandomHex gives count random bytes as hexadecimal, for names no one could
// have prepared.
Result<std::string> RandomHex(std::size_t count);

}  // namespace ondra::platform
