#include "utils/log_format.h"

#include <cctype>

#include <fmt/format.h>

#include "platform/clock.h"

namespace ondra::log {
namespace {

std::string_view LevelName(Level level) {
  switch (level) {
    case Level::Fatal:
      return "fatal";
    case Level::Error:
      return "error";
    case Level::Warning:
      return "warning";
    case Level::Info:
      return "info";
    case Level::Debug:
      return "debug";
  }
  return "unknown";
}

bool IsPlainWord(std::string_view value) {
  if (value.empty()) return false;
  for (unsigned char c : value) {
    bool plain = std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '/' || c == '@' ||
                 c == '^' || c == '+';
    if (!plain) return false;
  }
  return true;
}

}  // namespace

std::string QuoteIfNeeded(std::string_view value) {
  if (IsPlainWord(value)) return std::string(value);
  std::string quoted = "\"";
  for (unsigned char c : value) {
    switch (c) {
      case '"':
        quoted += "\\\"";
        break;
      case '\\':
        quoted += "\\\\";
        break;
      case '\n':
        quoted += "\\n";
        break;
      case '\r':
        quoted += "\\r";
        break;
      case '\t':
        quoted += "\\t";
        break;
      default:
        if (c < 0x20 || c == 0x7f) {
          quoted += fmt::format("\\x{:02x}", c);
        } else {
          quoted += static_cast<char>(c);
        }
    }
  }
  quoted += '"';
  return quoted;
}

std::string FormatRecord(Format format, Level level, std::string_view message,
                         std::chrono::system_clock::time_point when, std::chrono::seconds elapsed,
                         bool toTerminal) {
  switch (format) {
    case Format::Plain:
      return fmt::format("{}\n", message);
    case Format::TimeMessage:
      return fmt::format("{} {}\n", Rfc3339(when), message);
    case Format::KeyValueDefault:
      if (toTerminal) {
        std::string upper(LevelName(level).substr(0, 4));
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return fmt::format("{}[{:04}] {}\n", upper, elapsed.count(), message);
      }
      [[fallthrough]];
    case Format::KeyValue:
      return fmt::format("time={} level={} msg={}\n", QuoteIfNeeded(Rfc3339(when)),
                         LevelName(level), QuoteIfNeeded(message));
  }
  return std::string(message);
}

}  // namespace ondra::log
