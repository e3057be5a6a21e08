/*
 * Holds the fixed wording of a yes-or-no choice about setting up a replica: title, help page name,
 * question and the two answer rows. The constants are inline, so source files that include them
 * share one definition.
 */
#pragma once

// The disaster-recovery screen's own words.

namespace ondra::wizard::screens::phase1::disasterRecovery {

inline constexpr const char* kTitle = "Install - Disaster recovery";
inline constexpr const char* kHelpAsset = "disasterRecovery.md";
inline constexpr const char* kPrompt =
    "You can set up disaster recovery to help ensure your systems can fail over to a replica of "
    "your primary server.\n\n"
    "Do you want to set up disaster recovery for this KX installation?\n\n";

inline constexpr const char* kYes = "Yes, I would like to set up disaster recovery.";
inline constexpr const char* kNo = "No, I do not want to set up disaster recovery at this time.";

}  // namespace ondra::wizard::screens::phase1::disasterRecovery
