#include "platform/clock.h"

#include <cstdio>
#include <ctime>

#include "platform/local_time.h"

namespace ondra {
namespace {

std::string FormatRfc3339(std::time_t seconds) {
  const platform::LocalTime local = platform::ToLocalTime(seconds);
  char text[40];
  size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local.fields);
  long offset = local.utcOffset;
  if (offset == 0) {
    text[n++] = 'Z';
    text[n] = '\0';
  } else {
    char sign = offset < 0 ? '-' : '+';
    if (offset < 0) offset = -offset;
    std::snprintf(text + n, sizeof text - n, "%c%02ld:%02ld", sign, offset / 3600,
                  (offset % 3600) / 60);
  }
  return text;
}

}  // namespace

const std::string& Rfc3339(std::chrono::system_clock::time_point when) {
  thread_local std::time_t cachedSecond = -1;
  thread_local std::string cachedText;
  std::time_t second = std::chrono::system_clock::to_time_t(when);
  if (second != cachedSecond) {
    cachedText = FormatRfc3339(second);
    cachedSecond = second;
  }
  return cachedText;
}

std::string FileStamp(std::chrono::system_clock::time_point when) {
  const platform::LocalTime local =
      platform::ToLocalTime(std::chrono::system_clock::to_time_t(when));
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d_%H%M%S", &local.fields);
  return text;
}

}  // namespace ondra
