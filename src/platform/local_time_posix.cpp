/*
 * Breaks a time down with localtime_r, whose tm_gmtoff field supplies the UTC offset directly.
 */
#include <time.h>

#include "platform/local_time.h"

namespace ondra::platform {

LocalTime ToLocalTime(std::time_t seconds) {
  LocalTime local;
  localtime_r(&seconds, &local.fields);
  local.utcOffset = local.fields.tm_gmtoff;
  return local;
}

}  // namespace ondra::platform
