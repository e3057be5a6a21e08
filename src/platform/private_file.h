#pragma once

#include <cstdio>
#include <string>

namespace ondra::platform {

// OpenPrivateForAppend opens (creating it with permission 0600 when absent)
// a file for appending, write only. Null on failure.
std::FILE* OpenPrivateForAppend(const std::string& path);

}  // namespace ondra::platform
