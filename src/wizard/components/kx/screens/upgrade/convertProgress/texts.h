#pragma once

// The conversion run screen's own words.

#include <string_view>

namespace ondra::wizard::screens::upgrade::convertProgress {

inline constexpr const char* kTitle = "Upgrade - Converting installation";
inline constexpr const char* kHeadline = " Conversion in progress... ";
inline constexpr const char* kErrorHelp = "↑↓: scroll  CTRL+E: exit";
inline constexpr const char* kPlan = "corvane::convert";
// The run's record is named after this word and the start time.
inline constexpr const char* kRunName = "convert";
// Asked before a run is stopped, and the run's noun around a stop.
inline constexpr const char* kStopQuestion =
    "Stop the conversion? The hosts may be left part-converted.";
inline constexpr const char* kRunNoun = "conversion";

// Shown as the log of the failure screen when the run could not start.
inline constexpr const char* kUnencodable =
    "The conversion was not started: its parameters could not be encoded as JSON.";

// The keys the screen asks for: the hosts to convert (every host the
// confirmation screen listed, not the primary alone), the SSH access, the
// step numbers and "config" (the log file's name).
inline constexpr std::string_view kDataKeys[] = {"primary_host",
                                                 "replica_host",
                                                 "compiler_hosts",
                                                 "primary_postgresql_host",
                                                 "replica_postgresql_host",
                                                 "sshUser",
                                                 "sshPassword",
                                                 "sshKeyPath",
                                                 "totalSteps",
                                                 "currentStep",
                                                 "config"};

}  // namespace ondra::wizard::screens::upgrade::convertProgress
