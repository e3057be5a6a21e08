#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ondra::utils {

// What a masked secret is shown as. Its length says nothing about the secret.
inline constexpr std::string_view kMaskedSecret = "********";

// MaskParams hides the value of every "console_password" key of a parameters
// text, whatever the spacing around it, and leaves the rest as written. It
// also works on text that is not valid JSON, so nothing leaks from a broken
// parameters file.
std::string MaskParams(std::string_view paramsText);

// MaskArguments hides the argument after "--password" (and the value of a
// "--password=…" argument) and masks the parameters text that follows
// "--params". Every log line that shows tool arguments goes through it.
std::vector<std::string> MaskArguments(const std::vector<std::string>& args);

}  // namespace ondra::utils
