#pragma once

#include <cctype>
#include <chrono>
#include <iterator>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "platform/clock.h"
#include "utils/log.h"

namespace ondra::log {

// QuoteIfNeeded returns the value as is when it is a plain word, otherwise in
// double quotes with escapes, as key-value logs write values.
std::string QuoteIfNeeded(std::string_view value);

// The short level name of the key-value forms ("info", "warning", …).
std::string_view LevelName(Level level);

// FormatUsesTime tells whether records of this form show their time, so
// that the clock is read only when it is.
inline bool FormatUsesTime(Format format) { return format != Format::Plain; }

// AppendRecord appends the text of one record in a given form to a buffer;
// the logger and its tests share it. elapsed() gives the time since
// start-up, asked only by the short terminal form.
template <typename Buffer, typename Elapsed>
void AppendRecord(Buffer& out, Format format, Level level, std::string_view message,
                  std::chrono::system_clock::time_point when, Elapsed elapsed, bool toTerminal) {
  auto to = std::back_inserter(out);
  switch (format) {
    case Format::Plain:
      fmt::format_to(to, "{}\n", message);
      return;
    case Format::TimeMessage:
      fmt::format_to(to, "{} {}\n", Rfc3339(when), message);
      return;
    case Format::KeyValueDefault:
      if (toTerminal) {
        std::string upper(LevelName(level).substr(0, 4));
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        fmt::format_to(to, "{}[{:04}] {}\n", upper, elapsed().count(), message);
        return;
      }
      [[fallthrough]];
    case Format::KeyValue:
      fmt::format_to(to, "time={} level={} msg={}\n", QuoteIfNeeded(Rfc3339(when)),
                     LevelName(level), QuoteIfNeeded(message));
      return;
  }
  fmt::format_to(to, "{}", message);
}

inline std::string FormatRecord(Format format, Level level, std::string_view message,
                                std::chrono::system_clock::time_point when,
                                std::chrono::seconds elapsed, bool toTerminal) {
  std::string text;
  AppendRecord(
      text, format, level, message, when, [&] { return elapsed; }, toTerminal);
  return text;
}

}  // namespace ondra::log
