/*
 * Gives a level its lower-case name and makes a value fit to stand after the equals sign of a
 * key-value record, where a blank or a quote would blur its end.
 */
#include "utils/log_format.h"

#include <cctype>

#include <fmt/format.h>

namespace ondra::log {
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

namespace {

bool IsPlainWord(std::string_view value) {
  // An empty value counts as not plain, so it is written as a pair of quotes and no key is left
  // bare.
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
        // Other control bytes become two hex digits, so 0x1b gives \x1b. Bytes from 0x80 up pass
        // unchanged, which keeps UTF-8 text whole.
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

}  // namespace ondra::log
