#pragma once

// The discovery failure screen's own words.

#include "wizard/utils/runScreen/failureTexts.h"

namespace ondra::wizard::screens::upgrade::installDetailsFail {

inline constexpr const char* kTitle = "Upgrade - Current installation information";
inline constexpr const char* kNotFetched =
    "❌ It was not possible to fetch the required information.\n";
inline constexpr const char* kDetails =
    "View the details of the upgrade log to understand what went wrong. To retry the upgrade, "
    "press CTRL+R.\n\n";
inline constexpr const char* kLogFile = "The log file is located here: \n{}\n\n";
inline constexpr runkit::FailureTexts kTexts{kTitle, kNotFetched, kDetails, kLogFile};

// A retry starts the upgrade again from its first question.
inline constexpr const char* kWorkflow = "kxUpgrade";

}  // namespace ondra::wizard::screens::upgrade::installDetailsFail
