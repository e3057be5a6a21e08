#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error.h"

namespace ondra {

using EnvEntries = std::vector<std::pair<std::string, std::string>>;

// ParseDotEnv reads the text of a .env file: KEY=VALUE lines, an optional
// leading "export", blank lines and "#" comments; values may be bare (an
// inline " #" starts a comment), 'single-quoted' (taken literally) or
// "double-quoted" (with \n, \t, \", \\ escapes). A malformed line is an error
// naming its number.
Result<EnvEntries> ParseDotEnv(std::string_view text);

}  // namespace ondra
