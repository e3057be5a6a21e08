#include <time.h>

#include "platform/local_time.h"

namespace ondra::platform {

LocalTime ToLocalTime(std::time_t seconds) {
  LocalTime local;
  localtime_s(&local.fields, &seconds);
  // The C runtime keeps no offset in the broken-down time: read back as
  // UTC, the local fields lie ahead of the moment by exactly the offset.
  std::tm copy = local.fields;
  const std::time_t asUtc = _mkgmtime(&copy);
  if (asUtc != -1) local.utcOffset = static_cast<long>(asUtc - seconds);
  return local;
}

}  // namespace ondra::platform
