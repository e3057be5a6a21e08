// windows.h (through windows_support.h) comes before the headers built on it.
#include "platform/windows_support.h"

#include <userenv.h>

#include "platform/environment.h"
#include "platform/user.h"

namespace ondra::platform {
namespace {

std::string ProfileFolder() {
  HANDLE raw = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &raw)) return {};
  OwnedHandle token(raw);
  DWORD size = 0;
  ::GetUserProfileDirectoryW(token.Get(), nullptr, &size);
  if (size == 0) return {};
  std::wstring folder(size, L'\0');
  if (!::GetUserProfileDirectoryW(token.Get(), folder.data(), &size)) return {};
  folder.resize(size > 0 ? size - 1 : 0);  // the count includes the terminating zero
  return Narrow(folder);
}

}  // namespace

Result<UserIdentity> CurrentUser() {
  wchar_t name[257] = {};  // the longest user name and its terminating zero
  DWORD size = 257;
  if (!::GetUserNameW(name, &size)) {
    auto fromEnvironment = GetEnv("USERNAME");
    if (!fromEnvironment || fromEnvironment->empty()) return Fail(LastError("user: lookup"));
    return UserIdentity{*fromEnvironment, HomeDirectory()};
  }
  UserIdentity user{Narrow(name), ProfileFolder()};
  if (user.home.empty()) user.home = GetEnv("USERPROFILE").value_or("");
  return user;
}

std::string HomeDirectory() {
  // HOME first, as on Linux, for tests and for shells that set it.
  if (auto home = GetEnv("HOME"); home && !home->empty()) return *home;
  if (auto profile = GetEnv("USERPROFILE"); profile && !profile->empty()) return *profile;
  return ProfileFolder();
}

}  // namespace ondra::platform
