#pragma once

// The SSH user screen's own words.

namespace ondra::wizard::screens::sshUser {

inline constexpr const char* kTitle = " - SSH credentials";  // after the header word
inline constexpr const char* kPrompt = "Enter your SSH username:\n";
inline constexpr const char* kPlaceholder = "ssh_user";
inline constexpr const char* kMissing = "- You must provide an SSH username";
inline constexpr const char* kInvalid =
    "- Invalid SSH username: use a lower-case letter or \"_\" first, then up to 31 lower-case "
    "letters, digits, \"_\" or \"-\"";
inline constexpr const char* kUserKey = "sshUser";

}  // namespace ondra::wizard::screens::sshUser
