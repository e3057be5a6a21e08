#pragma once

// The conversion run screen's own words.

namespace ondra::wizard::screens::upgrade::convertProgress {

inline constexpr const char* kTitle = "Upgrade - Converting installation";
inline constexpr const char* kHeadline = " Conversion in progress... ";
inline constexpr const char* kErrorHelp = "↑↓: scroll  CTRL+E: exit";
inline constexpr const char* kPlan = "corvane::convert";
// The run's record is named after this word and the start time.
inline constexpr const char* kRunName = "convert";

// Shown as the log of the failure screen when the run could not start.
inline constexpr const char* kUnencodable =
    "The conversion was not started: its parameters could not be encoded as JSON.";

}  // namespace ondra::wizard::screens::upgrade::convertProgress
