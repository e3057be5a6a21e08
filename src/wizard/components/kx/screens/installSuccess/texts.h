/*
 * Holds the paragraphs of the success page, which the model joins in a fixed order; each ends in a
 * blank line so that the next one starts apart.
 */
#pragma once

// The installation success screen's own words.

namespace ondra::wizard::screens::installSuccess {

inline constexpr const char* kTitle = "Install - Review and install";
inline constexpr const char* kDone = "✅ You successfully installed Kolvex!\n\n";
inline constexpr const char* kBackups =
    "Remember to create regular backups of your installation.\n\n";
inline constexpr const char* kLogFile = "The installation log file is located here: {}\n\n";
// The scheme is already in the text, so the value filled in must be a bare host name.
inline constexpr const char* kConsole = "You can now access the KX console at https://{}\n\n";
inline constexpr const char* kResetNow =
    "You must reset your password immediately when you first login to the KX console.\n\n";
// Numbered as the first of two steps; kResetStep has to follow it directly.
inline constexpr const char* kLoginStep =
    "1) Login to the KX console as admin using the temporary password stored in the same JSON "
    "file as installation parameters: {}\n\n";
inline constexpr const char* kResetStep = "2) Reset your password.\n\n";
inline constexpr const char* kHelpLine = "ENTER: continue";

}  // namespace ondra::wizard::screens::installSuccess
