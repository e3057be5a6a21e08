/*
 * Holds the strings from which the calculation screen builds its title, body and error line, plus
 * the name of its help page.
 */
#pragma once

// The compiler calculation's own words.

namespace ondra::wizard::screens::phase1::compilercalculation {

inline constexpr const char* kTitle = "Install - Compilers";
inline constexpr const char* kHelpAsset = "P1Compilers.md";
inline constexpr const char* kIntro =
    "Specify the following details about your environment to calculate an appropriate number of "
    "compilers for your installation. Provide estimates if you are unsure of exact details.\n\n";
// The field's view is appended straight after each label, so the trailing space separates them and
// the line break is left to body().
inline constexpr const char* kNodesLabel = "Number of nodes: ";
inline constexpr const char* kCoresLabel = "Number of CPU cores per compiler: ";
inline constexpr const char* kIntervalLabel = "Interval between agent runs (minutes): ";
inline constexpr const char* kResultLabel = "Number of compilers to add: ";
inline constexpr const char* kFieldsError =
    "- Fill out all 3 fields to calculate number of compilers.";

}  // namespace ondra::wizard::screens::phase1::compilercalculation
