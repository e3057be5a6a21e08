/*
 * Fixed text for the choice that follows a successful conversion: title, help asset name, question
 * and two answers. The question ends in its own blank line, which separates it from whatever is
 * printed next.
 */
#pragma once

// The continue-after-conversion screen's own words.

namespace ondra::wizard::screens::upgrade::continueUpgrade {

inline constexpr const char* kTitle = "Upgrade - Converting installation";
inline constexpr const char* kHelpAsset = "convertUpgradeSuccess.md";

inline constexpr const char* kQuestion =
    "You successfully converted your installation!\n\nWould you like to continue with upgrading "
    "KX?\n\n";
inline constexpr const char* kYes = "Yes, I want to upgrade now.";
inline constexpr const char* kNo = "No, I want to exit the upgrade process at this time.";

}  // namespace ondra::wizard::screens::upgrade::continueUpgrade
