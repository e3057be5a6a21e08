#pragma once

// The primary server replica screen's own words.

namespace ondra::wizard::screens::primaryReplica {

inline constexpr const char* kTitle = "Install - Primary server replica";
inline constexpr const char* kPrompt = "Enter the hostname for your primary server replica:\n";
inline constexpr const char* kPlaceholder = "kx-replica.example.com";
inline constexpr const char* kHelpAsset = "primaryReplica.md";
inline constexpr const char* kHostKey = "replica_host";

}  // namespace ondra::wizard::screens::primaryReplica
