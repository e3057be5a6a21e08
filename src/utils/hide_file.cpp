/*
 * Hands the path to the platform layer and returns its result unchanged.
 */
#include "utils/hide_file.h"

#include "platform/files.h"

namespace ondra::utils {

Result<> HideFile(const std::string& path) { return platform::SetHidden(path); }

}  // namespace ondra::utils
