#pragma once

#include <cstdint>

namespace ondra::platform {

// NativeHandle is an open file, folder or pipe of the system as the headers
// carry it: a descriptor on Linux, a HANDLE on Windows, held in an integer
// wide enough for either, so no header needs the system's own. kNoHandle is
// -1 for both (Windows' INVALID_HANDLE_VALUE is the pointer -1).
using NativeHandle = std::intptr_t;
inline constexpr NativeHandle kNoHandle = -1;

}  // namespace ondra::platform
