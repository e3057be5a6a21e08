#pragma once

// The Tarrow failure screen's own words.

namespace ondra::wizard::screens::installTarrowFailed {

// After the header word.
inline constexpr const char* kTitle = " - Downloading Tarrow";
inline constexpr const char* kFailed = "❌ Tarrow installation failed.\n";
inline constexpr const char* kDetails =
    "View the details of the installation log to understand what went wrong. To retry "
    "installation, press CTRL+R.\n\n";
// {} is the log file's path.
inline constexpr const char* kLogFile = "The log file is located at: \n{}\n\n";

}  // namespace ondra::wizard::screens::installTarrowFailed
