#pragma once

// Files only this user writes. The last element of the path is never
// followed when it is a symbolic link, and anything there but a regular file
// owned by the current user is refused before a byte is read or written: a
// link or a file planted under the name by someone else is never written
// through, nor read as ours. The folders on the way are followed as usual.
// On Windows a link is any reparse point, the owner is read from the file's
// security, and a new file's access list admits the current user alone.

#include <cstdio>
#include <string>

#include "base/error.h"

namespace ondra::platform {

enum class OwnFileAccess {
  Read,      // an existing file, read only
  Append,    // written at its end; created with permission 0600 when absent
  Truncate,  // emptied once accepted; created with permission 0600 when absent
};

// OpenOwnFile opens path as a stream the caller closes. Errors read
// "open <path>: <why>", why being for instance "it is a symbolic link".
Result<std::FILE*> OpenOwnFile(const std::string& path, OwnFileAccess access);

// OpenPrivateForAppend is OpenOwnFile with Append for callers that tell the
// reason from errno: null on failure, errno then ELOOP for a symbolic link,
// EINVAL for something that is not a regular file and EPERM for another
// user's file.
std::FILE* OpenPrivateForAppend(const std::string& path);

}  // namespace ondra::platform
