#pragma once

// The review screen's own words.

namespace ondra::wizard::screens::summary {

// The title is the header word, this, and the path: "Install - Review and
// install".
inline constexpr const char* kTitleMiddle = " - Review and ";
inline constexpr const char* kInstallHelpAsset = "summary.md";
inline constexpr const char* kUpgradeHelpAsset = "summaryUpgrade.md";

inline constexpr const char* kInstallClosing =
    "The installation process typically takes about 40 minutes. However, the time to\n"
    "complete an installation can vary depending on your environment.\n\n"
    "Press ENTER to run the installation.";
inline constexpr const char* kUpgradeClosing =
    "The upgrade process typically takes about 40 minutes. However, the time to complete\n"
    "an upgrade can vary depending on your environment.\n\n"
    "Press ENTER to run the upgrade.";

}  // namespace ondra::wizard::screens::summary
