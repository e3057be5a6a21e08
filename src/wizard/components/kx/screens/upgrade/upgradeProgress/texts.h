#pragma once

// The upgrade run screen's own words.

namespace ondra::wizard::screens::upgrade::upgradeProgress {

inline constexpr const char* kTitle = "Upgrade - Review and upgrade";
inline constexpr const char* kHeadline = " Upgrading Kolvex... ";
inline constexpr const char* kPlan = "corvane::upgrade";
// The run's record is named after this word and the start time.
inline constexpr const char* kRunName = "upgrade";

}  // namespace ondra::wizard::screens::upgrade::upgradeProgress
