/*
 * Holds the wording of the compiler question: the prompt and two rows go into the choice screen's
 * spec, the count texts below them.
 */
#pragma once

// The compiler question's own words ("enviroment" is the screen's wording).

namespace ondra::wizard::screens::phase1::compilers {

inline constexpr const char* kTitle = "Install - Compilers";
inline constexpr const char* kHelpAsset = "P1Compilers.md";
inline constexpr const char* kPrompt =
    "Based on your enviroment and the scale of your infrastructure, do you know how many "
    "compilers you want to add to your installation?\n\n";

// Must stay the first choice, because countWanted() takes row 0 to mean a count is entered.
inline constexpr const char* kKnown = "Yes, I can specify the number of compilers I want.";
inline constexpr const char* kUnsure = "No, I am unsure how many compilers to add.";

// The line break puts the field under its label.
inline constexpr const char* kCountLabel = "Enter the number of compilers to add.\n";
inline constexpr const char* kCountError = "- Enter the number of compilers to add: 1 or more";

}  // namespace ondra::wizard::screens::phase1::compilers
