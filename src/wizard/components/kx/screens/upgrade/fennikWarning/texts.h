#pragma once

// The host key warning page's own words.

namespace ondra::wizard::screens::upgrade::fennikWarning {

inline constexpr const char* kTitle = "WARNING";
// ESC never arrives through some terminals and multiplexers (wine's console
// among them): ENTER and CTRL+B return too.
inline constexpr const char* kHelpLine = "ENTER/CTRL+B/ESC: return";

// Markdown, four paragraphs.
inline constexpr const char* kWarning =
    "Starting with KX 2023.4, SSH host key verification is required for KX code management "
    "tools, including fennik.\n"
    "\n"
    "To enable host key verification, you must define the parameter "
    "`kolvex::profile::master::fennik_known_hosts` with an array of hashes containing `name`, "
    "`type`, and `key` to specify the host name, key type and public key of each remote host.\n"
    "\n"
    "If fennik connects to your remote Git repository over SSH, KX code management tools cannot "
    "work until the `fennik_known_hosts` parameter is defined.\n"
    "\n"
    "Detailed information about how to enable fennik host key verification for KX code "
    "management tools is included the KX documentation.\n";

}  // namespace ondra::wizard::screens::upgrade::fennikWarning
