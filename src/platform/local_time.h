#pragma once

#include <ctime>

namespace ondra::platform {

// LocalTime breaks a time down in the local time zone, with that moment's
// offset from UTC in seconds (east positive).
struct LocalTime {
  std::tm fields{};
  long utcOffset = 0;
};
LocalTime ToLocalTime(std::time_t seconds);

}  // namespace ondra::platform
