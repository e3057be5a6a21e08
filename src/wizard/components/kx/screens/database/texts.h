#pragma once

// The database server screen's own words.

namespace ondra::wizard::screens::database {

inline constexpr const char* kTitle = "Install - Database";
inline constexpr const char* kPrompt = "Enter the hostname for your database server:\n";
inline constexpr const char* kPlaceholder = "kx-db.example.com";
inline constexpr const char* kHelpAsset = "database.md";
inline constexpr const char* kHostKey = "primary_postgresql_host";

}  // namespace ondra::wizard::screens::database
