/*
 * Holds the wording of the page that ends a successful upgrade, with the release that decides
 * whether the host key warning appears.
 */
#pragma once

// The upgrade success screen's own words.

namespace ondra::wizard::screens::upgrade::upgradeSuccess {

inline constexpr const char* kTitle = "Upgrade - Review and upgrade";
inline constexpr const char* kDone = "✅ You successfully upgraded Kolvex!\n\n";
// The braces take the primary server's host name. The page formats this text at run time, so a
// second pair of braces would compile and then throw when the page is drawn.
inline constexpr const char* kConsole = "You can now access the KX console at https://{}\n\n";
inline constexpr const char* kLogFile = "The upgrade log file is located here: {}\n\n";
inline constexpr const char* kParamsFile =
    "The JSON file containing the parameters used for this upgrade is located \n"
    "here: {}\n\n";
inline constexpr const char* kBackups =
    "Remember to create regular backups of your installation.\n\n";
inline constexpr const char* kHostKeyWarning =
    "Press CTRL+W to review important information about configuring Git host key\n"
    "verification, which is now a requirement if you use KX code management tools.\n\n";

// From this release on, the code management tools verify Git host keys.
inline constexpr const char* kHostKeyRelease = "2023.4.0";

inline constexpr const char* kHelpLine = "ENTER: continue";
// Stands in for kHelpLine when the warning paragraph is shown.
inline constexpr const char* kHelpLineWithWarning = "ENTER: continue | CTRL+W: Warning";

}  // namespace ondra::wizard::screens::upgrade::upgradeSuccess
