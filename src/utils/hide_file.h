#pragma once

#include <string>

#include "base/error.h"

namespace ondra::utils {

// HideFile gives the path the hidden attribute alone (replacing the
// attributes it had). On Linux a name beginning with "." is hidden already,
// so this succeeds without changing anything.
Result<> HideFile(const std::string& path);

}  // namespace ondra::utils
