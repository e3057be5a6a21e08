/*
 * Wording, help asset names and data store keys for the screen that asks how to log in over SSH.
 */
#pragma once

// The SSH credentials screen's own words.

namespace ondra::wizard::screens::sshCredentials {

inline constexpr const char* kTitle = " - SSH credentials";  // after the header word
inline constexpr const char* kUserLine = "SSH username: ";
inline constexpr const char* kIntro =
    "For authentication, use an SSH password or key. If using a key, you can browse your "
    "directories to select the file or enter the file path manually.\n\n";
inline constexpr const char* kSelect = "Select an option:\n";

// The rows, in this order; the highlighted one is saved as "sshCredType".
inline constexpr const char* kPasswordRow = "Use an SSH password.";
// The key file picker saves its own copy of this text as "sshCredType", so the two must stay
// identical for this row to be matched after a file is picked.
inline constexpr const char* kBrowseRow = "Browse directories for the SSH key file.";
inline constexpr const char* kEnterPathRow = "Enter the SSH key file path.";

inline constexpr const char* kNoPassword = "- No password entered";
inline constexpr const char* kInvalidPath = "- Invalid file path entered.";

inline constexpr const char* kInstallHelpAsset = "sshCredentials.md";
inline constexpr const char* kUpgradeHelpAsset = "sshCredentialsUpgrade.md";

inline constexpr const char* kUserKey = "sshUser";
// The value under this key is a row's full text, so rewording a row also changes what is stored.
inline constexpr const char* kCredTypeKey = "sshCredType";
inline constexpr const char* kPasswordKey = "sshPassword";
// The picker writes the chosen file under this same key.
inline constexpr const char* kKeyPathKey = "sshKeyPath";

}  // namespace ondra::wizard::screens::sshCredentials
