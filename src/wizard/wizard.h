#pragma once

#include <string>

#include "base/error.h"

namespace ondra::wizard {

// Wizard runs the interactive wizard to its end.
Result<> Wizard(const std::string& version, const std::string& logFileName);

}  // namespace ondra::wizard
