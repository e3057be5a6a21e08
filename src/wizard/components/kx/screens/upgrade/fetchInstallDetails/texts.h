#pragma once

// The discovery screen's own words.

namespace ondra::wizard::screens::upgrade::fetchInstallDetails {

inline constexpr const char* kTitle = "Upgrade - Current installation information";
inline constexpr const char* kHeadline = " Fetching details about your current installation\n\n";
inline constexpr const char* kPatience =
    "Retrieving information from your primary server might take a few minutes.\n\n";
inline constexpr const char* kRunHelp = " ↑↓: scroll";
// Asked before a run is stopped, and the run's noun around a stop.
inline constexpr const char* kStopQuestion =
    "Stop fetching the installation details? You can retry from the failure page.";
inline constexpr const char* kRunNoun = "discovery";
inline constexpr const char* kErrorHelp = "↑↓: scroll  CTRL+E: exit";

inline constexpr const char* kPlan = "installer::get_infra_summary";
// The run's record is named after this word and the start time.
inline constexpr const char* kRunName = "upgrade";
// The result is the one output line that names its object.
inline constexpr const char* kResultMark = "object";

// Why a finished run left nothing to go on, as the failure screen's log
// ends.
inline constexpr const char* kUnreadable = "The discovery result could not be read: {}";
inline constexpr const char* kNoResult = "no output line holds a result";
inline constexpr const char* kNotSuccess =
    "The discovery did not succeed: its result has the status \"{}\".";

}  // namespace ondra::wizard::screens::upgrade::fetchInstallDetails
