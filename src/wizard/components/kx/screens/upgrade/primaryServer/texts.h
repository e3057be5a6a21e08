#pragma once

// The upgrade primary server screen's own words.

namespace ondra::wizard::screens::upgrade::primaryServer {

inline constexpr const char* kTitle = "Upgrade - Primary server";
inline constexpr const char* kPrompt = "Enter the hostname of your primary server:\n";
inline constexpr const char* kPlaceholder = "kx-primary.example.com";
inline constexpr const char* kHelpAsset = "primaryUpgrade.md";
inline constexpr const char* kHostKey = "primary_host";

}  // namespace ondra::wizard::screens::upgrade::primaryServer
