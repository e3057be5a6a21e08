/*
 * Holds the wording, help asset names and stored answers that the download-mode model combines
 * with its mode. Several strings are fragments that end in a space or start with " - ", and the
 * model appends the mode or puts the header word in front, so that spacing has to stay.
 */
#pragma once

// The download-mode screen's own words.

namespace ondra::wizard::screens::direct_download {

// Follows the header word, so an installation shows "Install - Installation method".
inline constexpr const char* kInstallTitle = " - Installation method";
inline constexpr const char* kUpgradeTitle = " - Upgrade method";
inline constexpr const char* kInstallHelpAsset = "direct_download.md";
inline constexpr const char* kUpgradeHelpAsset = "upgradeType.md";

inline constexpr const char* kInstallIntro =
    "You can proceed with a direct installation if the nodes on which you want to install KX "
    "infrastructure components are connected to the internet. Otherwise if your environment is "
    "air-gapped, KX is first downloaded to your local machine, and then uploaded to your primary "
    "server and any other KX infrastructure nodes in your installation";
inline constexpr const char* kUpgradeIntro =
    "If your primary server and other KX infrastructure nodes in your installation are connected "
    "to the internet, you can proceed with a direct upgrade. Otherwise, if your installation is "
    "air-gapped, the new version of KX is first downloaded to your local machine, and then "
    "uploaded to your primary server and any other KX infrastructure nodes in your "
    "installation.";
// Follows the introduction directly.
inline constexpr const char* kIntroEnd = "?\n\n";
// Completed with the mode and "?\n\n".
inline constexpr const char* kQuestion = "Do you require an air-gapped ";

// The rows, each completed with the mode and ".".
inline constexpr const char* kAirGappedRow = "Yes, I require an air-gapped ";
inline constexpr const char* kDirectRow = "No, I can proceed with a direct ";

// The saved answers.
inline constexpr const char* kAirGapped = "tarrowhost";
// Written to the data store. On loading, only kAirGapped is compared, so changing that word would
// make answers already stored under it select the direct row.
inline constexpr const char* kDirect = "direct";

}  // namespace ondra::wizard::screens::direct_download
