/*
 * Checks that xdg-open can be found, then starts it detached with the address as its single
 * argument.
 */
#include "platform/browser.h"

#include "platform/process.h"

namespace ondra::platform {

Result<> OpenInBrowser(const std::string& url) {
  constexpr const char* kOpener = "xdg-open";
  if (!FindExecutable(kOpener)) return Fail(fmt::format("{} not found on PATH", kOpener));
  return StartDetached(kOpener, {url});
}

}  // namespace ondra::platform
