#pragma once

// The installation run screen's own words.

#include <string_view>

namespace ondra::wizard::screens::progress {

inline constexpr const char* kTitle = "Install - Review and install";
inline constexpr const char* kHeadline = " Installing Kolvex... ";
inline constexpr const char* kPlan = "corvane::install";
// The run's record is named after this word and the start time.
inline constexpr const char* kRunName = "install";
// Asked before a run is stopped, and the run's noun around a stop.
inline constexpr const char* kStopQuestion =
    "Stop the installation? The hosts may be left part-installed.";
inline constexpr const char* kRunNoun = "installation";

// The keys the screen asks for.
inline constexpr std::string_view kDataKeys[] = {"download_mode",
                                                 "primary_host",
                                                 "dns_alt_names",
                                                 "compiler_hosts",
                                                 "version",
                                                 "replica_host",
                                                 "primary_postgresql_host",
                                                 "replica_postgresql_host",
                                                 "sshUser",
                                                 "sshKeyPath",
                                                 "sshPassword",
                                                 "managed_node_count",
                                                 "totalSteps",
                                                 "currentStep",
                                                 "is_trial",
                                                 "disaster_recovery_enabled",
                                                 "config"};

}  // namespace ondra::wizard::screens::progress
