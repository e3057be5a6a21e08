#pragma once

// The access lists the program gives its private files and folders on
// Windows, written in the system's security descriptor language (SDDL) and
// kept free of the system's headers so that they are tested on every
// system.

#include <string>
#include <string_view>

namespace ondra::platform {

// Who besides the user may read a private file or folder.
enum class PrivateReaders {
  UserAlone,
  // Also the system account (SYSTEM), read only: for a package that the
  // Windows Installer service, which runs as SYSTEM, opens itself.
  UserAndSystem,
};

// PrivateDacl is the access list: protected from what the folder above
// passes on ("P"), full control for the user whose SID is given, and read
// (and, for a folder, listing) for SYSTEM when asked. No one else.
std::string PrivateDacl(std::string_view userSid, PrivateReaders readers);

}  // namespace ondra::platform
