#pragma once

#include <string>

#include "base/error.h"

namespace ondra::utils {

// OpenBrowser shows a web address in the default browser without waiting.
// A failure to start the opener is returned, never fatal.
Result<> OpenBrowser(const std::string& url);

}  // namespace ondra::utils
