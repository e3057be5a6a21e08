#pragma once

#include <string>
#include <string_view>

namespace ondra::utils {

// cleanString removes every colour sequence (the escape character, any run of
// characters other than "m", and the "m"), then every "\n", "\r" and "\t".
std::string cleanString(std::string_view text);

// AppendCleanString appends cleanString(text) to out without a string of its
// own.
void AppendCleanString(std::string& out, std::string_view text);

// WithoutColours removes every colour sequence written the standard way
// (the escape character, "[", digits, ";" or ":", and "m") and leaves the
// rest as it is, tabs and other escapes included: for console output that
// must show no colour (a pipe, a file, NO_COLOR), not for a log file.
std::string WithoutColours(std::string_view text);

}  // namespace ondra::utils
