#pragma once

// The release screen's own words.

namespace ondra::wizard::screens::version {

inline constexpr const char* kTitle = " - Version";
inline constexpr const char* kInstallHelpAsset = "version.md";
inline constexpr const char* kUpgradeHelpAsset = "versionUpgrade.md";

// The question, completed with "install" or "upgrade to".
inline constexpr const char* kQuestion = "Which KX version do you want to {}?\n\n";
inline constexpr const char* kInstallVerb = "install";
inline constexpr const char* kUpgradeVerb = "upgrade to";

inline constexpr const char* kInstalledMark = " (installed)";

inline constexpr const char* kEndOfLifeNote =
    "Note: KX version 2021.7.9 enters the End of Life (EOL) phase February 28, 2025 and is no "
    "longer eligible for any fixes or security patches.";
// The note's colour: orange on a dark background, a darker brown-orange that
// stays readable on a light one.
inline constexpr const char* kNoteDark = "214";
inline constexpr const char* kNoteLight = "130";

// Followed by the address of the maker's download page and a line break.
inline constexpr const char* kSameVersion =
    "The version you selected is the same as your current version. To upgrade to the newest "
    "version in either the leading-edge or LTS release track, ensure that you are running the "
    "latest version of Ondra. You can download the latest version of Ondra from: ";

// Upgrade mode, a release older than the installed one chosen.
inline constexpr const char* kOlderVersion =
    "The version you selected is older than your current version, and Kolvex cannot be "
    "downgraded. Choose a newer version to upgrade to.";

}  // namespace ondra::wizard::screens::version
