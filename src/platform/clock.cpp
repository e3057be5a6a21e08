#include "platform/clock.h"

#include <algorithm>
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

std::string Rfc3339(std::chrono::system_clock::time_point when) {
  // Plain characters, not a std::string: MinGW runs a thread-local object's
  // destructor after it has freed the object's storage (a crash as a
  // command's thread ended), so thread-locals here need none.
  thread_local std::time_t cachedSecond = -1;
  thread_local char cachedText[40] = {};
  std::time_t second = std::chrono::system_clock::to_time_t(when);
  if (second != cachedSecond) {
    const std::string text = FormatRfc3339(second);
    text.copy(cachedText, sizeof cachedText - 1);
    cachedText[std::min(text.size(), sizeof cachedText - 1)] = '\0';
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
