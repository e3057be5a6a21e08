// windows.h (through windows_support.h) comes before the headers built on it.
#include "platform/windows_support.h"

#include <shellapi.h>

#include "platform/browser.h"

namespace ondra::platform {

Result<> OpenInBrowser(const std::string& url) {
  // The shell's opener for the address: the default browser for a web page.
  const auto result = reinterpret_cast<INT_PTR>(
      ::ShellExecuteW(nullptr, L"open", Widen(url).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (result <= 32) return Fail(fmt::format("open browser: {}", SystemErrorText(::GetLastError())));
  return {};
}

}  // namespace ondra::platform
