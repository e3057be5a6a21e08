#pragma once

#include <string>

#include "base/error.h"

namespace ondra::utils {

// TProjectPath gives the project folder: the working directory joined with
// ".TProject"; "error getting working directory: <cause>" when the working
// directory cannot be read.
Result<std::string> TProjectPath();

}  // namespace ondra::utils
