#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "utils/log.h"

namespace ondra::log {

// The text of one record in a given form; the logger and its tests share it.
// elapsed is the time since start-up, used by the short terminal form.
std::string FormatRecord(Format format, Level level, std::string_view message,
                         std::chrono::system_clock::time_point when, std::chrono::seconds elapsed,
                         bool toTerminal);

// QuoteIfNeeded returns the value as is when it is a plain word, otherwise in
// double quotes with escapes, as key-value logs write values.
std::string QuoteIfNeeded(std::string_view value);

}  // namespace ondra::log
