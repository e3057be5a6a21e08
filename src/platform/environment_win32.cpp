#include <stdlib.h>

#include "platform/environment.h"
#include "platform/windows_support.h"

namespace ondra::platform {

// The C runtime's variables are changed with _wputenv_s, which changes the
// process's own block as well, so children and both kinds of look-up agree.

std::optional<std::string> GetEnv(const std::string& name) {
  const std::wstring wide = Widen(name);
  DWORD size = ::GetEnvironmentVariableW(wide.c_str(), nullptr, 0);
  if (size == 0) {
    if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    return std::string();
  }
  std::wstring value(size, L'\0');
  size = ::GetEnvironmentVariableW(wide.c_str(), value.data(), size);
  value.resize(size);
  return Narrow(value);
}

void SetEnv(const std::string& name, const std::string& value, bool overwrite) {
  if (!overwrite && GetEnv(name)) return;
  // An empty value would remove the variable here; the process block can
  // hold one, the C runtime's copy cannot.
  if (value.empty()) {
    ::SetEnvironmentVariableW(Widen(name).c_str(), L"");
    return;
  }
  ::_wputenv_s(Widen(name).c_str(), Widen(value).c_str());
}

void UnsetEnv(const std::string& name) {
  // An empty value removes the variable from both copies.
  ::_wputenv_s(Widen(name).c_str(), L"");
}

}  // namespace ondra::platform
