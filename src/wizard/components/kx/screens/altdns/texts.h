#pragma once

// The alternative-names screen's own words. It shares its title and help
// page with the primary-server screen it follows.

namespace ondra::wizard::screens::altdns {

inline constexpr const char* kTitle = "Install - Primary server";
inline constexpr const char* kHelpAsset = "primary.md";
inline constexpr const char* kListKey = "dns_alt_names";
inline constexpr const char* kPlaceholder = "kx.example.com";

inline constexpr const char* kIntro =
    "You can add DNS alternative names (DNS alt names) or, if none are required, press CTRL+N "
    "to proceed to the next step.\n\n"
    "Create a line-separated list by pressing ENTER after each DNS alt name you add.\n\n"
    "Enter your DNS alt names:\n";
inline constexpr const char* kInvalidLines = "\n- The following lines have invalid DNS alt names: ";
inline constexpr const char* kAddAnother =
    "\nPress ENTER to add another DNS alt name or CTRL+N to proceed to the next step.";

}  // namespace ondra::wizard::screens::altdns
