/*
 * Supplies the strings from which the conversion question is put together. View joins kRetrieved,
 * kComponents, the host lines from CurrentInfo and kNotCompatible in that order, then adds the
 * choice rows, so the line breaks inside these strings are the spacing between the parts.
 */
#pragma once

// The conversion-required screen's own words.

namespace ondra::wizard::screens::upgrade::conversionRequired {

inline constexpr const char* kTitle = "Upgrade - Installation conversion required";
inline constexpr const char* kHelpAsset = "convertUpgrade.md";

// Row 0 of the cursor's choices: onKey goes on for position 0 and quits for any other, so the
// answers cannot swap places there.
inline constexpr const char* kYes =
    "Yes, show me the required changes, so I can decide whether to run the conversion.";
inline constexpr const char* kNo = "No, I want to exit the upgrade process.";

inline constexpr const char* kRetrieved =
    "Current installation details were retrieved successfully.\n\n";
inline constexpr const char* kComponents =
    "Your installation includes the following KX infrastructure components:\n";
inline constexpr const char* kNotCompatible =
    "\nYour current installation is not compatible with this upgrade management tool. "
    "However, you can automatically convert your KX installation for compatibility, and "
    "then proceed to upgrade.\n\n"
    "Would you like to convert your KX installation?\n\n";

// One line per component of the installation, each with its host.
inline constexpr const char* kPrimary = "Primary server: ";
// The trailing space matters: CurrentInfo appends the host directly to the label.
inline constexpr const char* kReplica = "Primary server replica: ";
inline constexpr const char* kCompilers = "Compilers: ";
inline constexpr const char* kDatabase = "Database server: ";
inline constexpr const char* kDatabaseReplica = "Database server replica: ";

// "ctrl+b" starts the upgrade again at its SSH credentials step.
inline constexpr const char* kWorkflow = "kxUpgrade";
inline constexpr const char* kBackStep = "sshcredentials";

}  // namespace ondra::wizard::screens::upgrade::conversionRequired
