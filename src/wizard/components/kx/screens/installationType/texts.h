#pragma once

// The welcome screen's own words.

namespace ondra::wizard::screens::installationType {

inline constexpr const char* kTitle = "Welcome to Ostrand Installation Manager";
inline constexpr const char* kHelpAsset = "installType.md";

inline constexpr const char* kInstall = "Install";
inline constexpr const char* kUpgrade = "Upgrade";
inline constexpr const char* kLoad = "Load";

inline constexpr const char* kIntro = "Install or upgrade Kolvex (KX).\n\n";
inline constexpr const char* kQuestion = "\n\nWhat would you like to do?\n\n";
inline constexpr const char* kLoadIntro =
    "\nOr you can return to one of your previous Ostrand Installation Manager (Ondra) "
    "sessions:\n";
inline constexpr const char* kLoadRowOn = "\n[*] I want to select and load a previous session\n";
inline constexpr const char* kLoadRowOff = "\n[ ] I want to select and load a previous session\n";
inline constexpr const char* kUpgradeCaution =
    "Before upgrading your installation, check for any major changes introduced in the new KX "
    "version. You can review version-specific upgrade cautions on the KX documentation site.";

// The caution's colour: orange on a dark background, a darker brown-orange
// that stays readable on a light one.
inline constexpr const char* kCautionDark = "214";
inline constexpr const char* kCautionLight = "130";

}  // namespace ondra::wizard::screens::installationType
