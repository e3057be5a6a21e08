#pragma once

// The Tarrow question screen's own words.

namespace ondra::wizard::screens::installTarrow {

// After the header word; the progress and failure screens share it.
inline constexpr const char* kTitle = " - Install Ostrand Tarrow";
inline constexpr const char* kInstallHelpAsset = "installTarrow.md";
inline constexpr const char* kUpgradeHelpAsset = "installTarrowUpgrade.md";

// {} is "installation" or "upgrade".
inline constexpr const char* kPrompt =
    "Ondra depends on Tarrow, a Ostrand orchestration tool, which is not currently installed on "
    "your local machine.\nWould you like to install Tarrow automatically now as part of the KX {} "
    "process?\n\n";
inline constexpr const char* kInstallWord = "installation";
inline constexpr const char* kUpgradeWord = "upgrade";

inline constexpr const char* kInstallNow = "Yes, install Tarrow automatically.";
inline constexpr const char* kInstallByHand =
    "No, I will resume my KX installation after I manually download and install Tarrow.";

// {} is the version the tool gave.
inline constexpr const char* kUnsupportedVersion =
    "\n- Tarrow version installed on this machine, {} is not supported.\nPlease install a "
    "supported version of Tarrow before continuing.";
inline constexpr const char* kNotInstalled =
    "\n- Tarrow is not installed on this machine. Please install Tarrow before continuing.";

}  // namespace ondra::wizard::screens::installTarrow
