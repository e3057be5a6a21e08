/*
 * Wording for the end of a failed conversion, gathered into the single kTexts that Model passes to
 * runkit::FailureModel together with a retry command, which goes to kRetryStep.
 */
#pragma once

// The conversion failure screen's own words.

#include "wizard/utils/runScreen/failureTexts.h"

namespace ondra::wizard::screens::upgrade::convertFail {

inline constexpr const char* kTitle = "Upgrade - Converting installation";
inline constexpr const char* kIncomplete = "❌ The conversion could not be completed.\n";
inline constexpr const char* kDetails =
    "View the details of the upgrade log to understand what went wrong. To retry conversion, "
    "press CTRL+R.\n\n";
inline constexpr const char* kLogFile = "The log file is located here: \n{}\n\n";
inline constexpr const char* kParamsFile =
    "The parameters used for this upgrade can be found here: \n{}\n";
// Filled by position: all five arguments have the same type, so do not count on the compiler to
// notice two swapped ones.
inline constexpr runkit::FailureTexts kTexts{kTitle, kIncomplete, kDetails, kLogFile, kParamsFile};

// "ctrl+r" asks the conversion question again.
inline constexpr const char* kRetryStep = "conversionRequired";

}  // namespace ondra::wizard::screens::upgrade::convertFail
