/*
 * Hands the address to the platform layer and puts context before any error returned.
 */
#include "utils/open_browser.h"

#include "platform/browser.h"

namespace ondra::utils {

Result<> OpenBrowser(const std::string& url) {
  if (auto opened = platform::OpenInBrowser(url); !opened) {
    return FailWrap("error opening browser", opened.error());
  }
  return {};
}

}  // namespace ondra::utils
