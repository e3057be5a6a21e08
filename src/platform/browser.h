#pragma once

#include <string>

#include "base/error.h"

namespace ondra::platform {

// OpenInBrowser asks the desktop to show a web address in the default browser
// and does not wait for it. On Linux this is the desktop's opener, xdg-open;
// when it is missing the error says so. On Windows it is the shell's opener
// for the address.
Result<> OpenInBrowser(const std::string& url);

}  // namespace ondra::platform
