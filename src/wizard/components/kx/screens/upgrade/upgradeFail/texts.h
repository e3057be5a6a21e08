/*
 * Holds the wording of the page shown after a failed upgrade, bundled into one constant for the
 * shared failure page, and the mode word its retry passes on.
 */
#pragma once

// The upgrade failure screen's own words.

#include "wizard/utils/runScreen/failureTexts.h"

namespace ondra::wizard::screens::upgrade::upgradeFail {

inline constexpr const char* kTitle = "Upgrade - Review and upgrade";
inline constexpr const char* kIncomplete = "❌ Your upgrade is incomplete.\n";
inline constexpr const char* kDetails =
    "View the details of the upgrade log to understand what went wrong. To retry upgrading, "
    "press CTRL+R.\n\n";
inline constexpr const char* kLogFile = "The log file is located here: \n{}\n\n";
inline constexpr const char* kParamsFile =
    "The parameters used for this upgrade can be found here: \n{}\n";
// The texts are matched by position and share one type, so a swapped pair would still compile and
// show the wrong words.
inline constexpr runkit::FailureTexts kTexts{kTitle, kIncomplete, kDetails, kLogFile, kParamsFile};
// The retry screen's mode.
inline constexpr const char* kRetryPath = "upgrade";

}  // namespace ondra::wizard::screens::upgrade::upgradeFail
