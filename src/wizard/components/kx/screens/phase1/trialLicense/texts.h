#pragma once

// The goal screen's own words.

namespace ondra::wizard::screens::phase1::trialLicense {

inline constexpr const char* kTitle = "Install - Installation type";
inline constexpr const char* kHelpAsset = "trialLicense.md";
inline constexpr const char* kPrompt = "What is your goal for this installation?\n\n";

inline constexpr const char* kTrial =
    "I want to try out Kolvex and manage up to 10 nodes during the trial.";
inline constexpr const char* kLicensed = "I want to start using Kolvex under a valid license.";

// The node count a trial is sized for.
inline constexpr const char* kTrialNodeCount = "10";

}  // namespace ondra::wizard::screens::phase1::trialLicense
