#pragma once

// The Tarrow failure screen's own words.

#include "wizard/utils/runScreen/failureTexts.h"

namespace ondra::wizard::screens::installTarrowFailed {

// After the header word.
inline constexpr const char* kTitle = " - Downloading Tarrow";
inline constexpr const char* kFailed = "❌ Tarrow installation failed.\n";
inline constexpr const char* kDetails =
    "View the details of the installation log to understand what went wrong. To retry "
    "installation, press CTRL+R.\n\n";
// {} is the log file's path.
inline constexpr const char* kLogFile = "The log file is located at: \n{}\n\n";
inline constexpr runkit::FailureTexts kTexts{kTitle, kFailed, kDetails, kLogFile};

}  // namespace ondra::wizard::screens::installTarrowFailed
