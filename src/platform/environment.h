#pragma once

#include <optional>
#include <string>

namespace ondra::platform {

std::optional<std::string> GetEnv(const std::string& name);
// SetEnv sets a variable of this process (inherited by its children); with
// overwrite false an existing variable is kept.
void SetEnv(const std::string& name, const std::string& value, bool overwrite);
void UnsetEnv(const std::string& name);

}  // namespace ondra::platform
