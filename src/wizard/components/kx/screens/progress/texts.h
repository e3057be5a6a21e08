#pragma once

// The installation run screen's own words.

namespace ondra::wizard::screens::progress {

inline constexpr const char* kTitle = "Install - Review and install";
inline constexpr const char* kHeadline = " Installing Kolvex... ";
inline constexpr const char* kPlan = "corvane::install";
// The run's record is named after this word and the start time.
inline constexpr const char* kRunName = "install";

}  // namespace ondra::wizard::screens::progress
