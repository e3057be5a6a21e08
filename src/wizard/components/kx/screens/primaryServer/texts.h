#pragma once

// The primary server screen's own words.

namespace ondra::wizard::screens::primaryServer {

inline constexpr const char* kTitle = "Install - Primary server";
inline constexpr const char* kPrompt = "Enter the hostname for your primary server:\n";
inline constexpr const char* kPlaceholder = "kx-primary.example.com";
inline constexpr const char* kHelpAsset = "primary.md";
inline constexpr const char* kHostKey = "primary_host";

}  // namespace ondra::wizard::screens::primaryServer
