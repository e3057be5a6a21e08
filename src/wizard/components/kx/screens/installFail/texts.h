/*
 * Holds the failure wording and bundles it into the one kTexts value that the failure page takes.
 */
#pragma once

// The installation failure screen's own words.

#include "wizard/utils/runScreen/failureTexts.h"

namespace ondra::wizard::screens::installFail {

inline constexpr const char* kTitle = "Install - Review and install";
inline constexpr const char* kIncomplete = "❌ Your installation is incomplete.\n";
inline constexpr const char* kDetails =
    "View the details of the installation log to understand what went wrong. To retry "
    "installation, press CTRL+R.\n\n";
// The {} is a format placeholder for the path, so it must survive any rewording.
inline constexpr const char* kLogFile = "The log file is located here: \n{}\n\n";
inline constexpr const char* kParamsFile =
    "The parameters used for this installation can be found here: \n{}\n";
// The strings are matched by position, so their order must follow the members of FailureTexts.
inline constexpr runkit::FailureTexts kTexts{kTitle, kIncomplete, kDetails, kLogFile, kParamsFile};
// The retry screen's mode.
inline constexpr const char* kRetryPath = "install";

}  // namespace ondra::wizard::screens::installFail
