/*
 * Holds the wording for both forms of the planning summary, trial and full plan. The model joins
 * the pieces and adds the blank lines between them, so the texts carry no line breaks at their
 * ends.
 */
#pragma once

// The planning summary's own words.

namespace ondra::wizard::screens::phase1::summary {

// Goes before either title, hence the trailing space.
inline constexpr const char* kHeader = "Install - ";
inline constexpr const char* kTrialTitle = "Trial installation requirements";
inline constexpr const char* kPlanTitle = "Summary of infrastructure requirements";
inline constexpr const char* kHelpAsset = "P1Summary.md";

inline constexpr const char* kTrialBody =
    "To try out KX, you must install the KX primary server on a supported Linux operating "
    "system.\n\nBefore starting the installation setup, ensure that the node you plan to use for "
    "the primary server is fully provisioned and has a fully qualified domain name.";
// The component list follows this text, so it ends with a colon.
inline constexpr const char* kPlanIntro =
    "Based on the information you provided, the following KX infrastructure components match "
    "your installation requirements:";
inline constexpr const char* kPlanOutro =
    "All KX infrastructure components must be installed on the same major version of a supported "
    "Linux operating system.\n\nBefore starting the installation setup, ensure that nodes you "
    "plan to use for KX infrastructure components are provisioned and have fully qualified "
    "domain names.";
// Closes both the trial and the plan text.
inline constexpr const char* kPressEnter = "Press ENTER to begin installation setup.";

}  // namespace ondra::wizard::screens::phase1::summary
