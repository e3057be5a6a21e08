#pragma once

// The database server replica screen's own words.

namespace ondra::wizard::screens::databaseReplica {

inline constexpr const char* kTitle = "Install - Database";
inline constexpr const char* kPrompt = "Enter the hostname of your database server replica:\n";
inline constexpr const char* kPlaceholder = "kx-db-replica.example.com";
inline constexpr const char* kHelpAsset = "databaseReplica.md";
inline constexpr const char* kHostKey = "replica_postgresql_host";

}  // namespace ondra::wizard::screens::databaseReplica
