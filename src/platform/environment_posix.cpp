/*
 * Reads and changes the process environment through the C library, keeping an unset variable
 * distinct from an empty one.
 */
#include <cstdlib>

#include "platform/environment.h"

namespace ondra::platform {

std::optional<std::string> GetEnv(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  // Copied because a later setenv or unsetenv may invalidate the pointer.
  return std::string(value);
}

void SetEnv(const std::string& name, const std::string& value, bool overwrite) {
  ::setenv(name.c_str(), value.c_str(), overwrite ? 1 : 0);
}

void UnsetEnv(const std::string& name) { ::unsetenv(name.c_str()); }

}  // namespace ondra::platform
