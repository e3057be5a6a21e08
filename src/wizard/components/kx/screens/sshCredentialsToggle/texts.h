#pragma once

// The SSH toggle screen's own words.

namespace ondra::wizard::screens::sshCredentialsToggle {

// After the header word; the trailing blank is part of the title.
inline constexpr const char* kTitle = " - SSH credentials ";
// {} is the workflow path, "install" or "upgrade".
inline constexpr const char* kIntro =
    "To {} KX, you must be an SSH user with superuser privileges.\n\n";
inline constexpr const char* kQuestion =
    "Is SSH authentication required for access to your remote servers?\n\n";
inline constexpr const char* kYes = "Yes, I can provide SSH credentials.";
inline constexpr const char* kNo = "No, authentication is not required.";
inline constexpr const char* kRequiredKey = "sshCredentialsRequired";

}  // namespace ondra::wizard::screens::sshCredentialsToggle
