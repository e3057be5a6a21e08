#pragma once

// The current-installation screen's own words.

namespace ondra::wizard::screens::upgrade::currentInstall {

inline constexpr const char* kTitle = "Upgrade - Current installation information";
inline constexpr const char* kRetrieved =
    "✅ Current installation details were retrieved successfully.\n\n";
inline constexpr const char* kProceed = "Press ENTER to proceed to the next step.\n";

inline constexpr const char* kVersionLine = "Currently installed KX version: {}\n";
inline constexpr const char* kPrimaryLine = "Primary server: {}\n";
inline constexpr const char* kReplicaLine = "Primary server replica: {}\n";
inline constexpr const char* kCompilersLine = "Compilers: {}\n";
inline constexpr const char* kDatabaseLine = "Database server: {}\n";
inline constexpr const char* kDatabaseReplicaLine = "Database server replica: {}\n";

// The step the SSH access of the upgrade starts with, where "ctrl+b" leads.
inline constexpr const char* kWorkflow = "kxUpgrade";
inline constexpr const char* kCredentialsStep = "sshcredentials";

}  // namespace ondra::wizard::screens::upgrade::currentInstall
