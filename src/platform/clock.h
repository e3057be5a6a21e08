#pragma once

#include <chrono>
#include <string>

namespace ondra {

// Rfc3339 gives the local time as 2026-01-22T10:52:30+01:00 (Z for UTC).
// Cheap on a hot path: the text is formatted once a second per thread.
std::string Rfc3339(std::chrono::system_clock::time_point when);
inline std::string Rfc3339Now() { return Rfc3339(std::chrono::system_clock::now()); }

// FileStamp gives the local time as YYYYMMDD_HHMMSS, the form file names carry.
std::string FileStamp(std::chrono::system_clock::time_point when);

}  // namespace ondra
