#pragma once

// The upgrade run screen's own words.

#include <string_view>

namespace ondra::wizard::screens::upgrade::upgradeProgress {

inline constexpr const char* kTitle = "Upgrade - Review and upgrade";
inline constexpr const char* kHeadline = " Upgrading Kolvex... ";
inline constexpr const char* kPlan = "corvane::upgrade";
// The run's record is named after this word and the start time.
inline constexpr const char* kRunName = "upgrade";
// Asked before a run is stopped, and the run's noun around a stop.
inline constexpr const char* kStopQuestion =
    "Stop the upgrade? The hosts may be left part-upgraded.";
inline constexpr const char* kRunNoun = "upgrade";

// Where the chosen release waits in the data store, and the parameter that
// hands it to the plan.
inline constexpr const char* kTargetReleaseKey = "upgrade_version";
inline constexpr const char* kReleaseParam = "version";

// The keys the screen asks for, in one request.
inline constexpr std::string_view kDataKeys[] = {"primary_host",
                                                 "compiler_hosts",
                                                 "current_version",
                                                 kTargetReleaseKey,
                                                 "replica_host",
                                                 "primary_postgresql_host",
                                                 "replica_postgresql_host",
                                                 "sshUser",
                                                 "sshKeyPath",
                                                 "sshPassword",
                                                 "totalSteps",
                                                 "currentStep",
                                                 "download_mode",
                                                 "config"};

}  // namespace ondra::wizard::screens::upgrade::upgradeProgress
