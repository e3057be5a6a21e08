#pragma once

#include <string>
#include <string_view>

namespace ondra::utils {

// cleanString removes every colour sequence (the escape character, any run of
// characters other than "m", and the "m"), then every "\n", "\r" and "\t".
std::string cleanString(std::string_view text);

}  // namespace ondra::utils
