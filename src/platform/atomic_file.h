#pragma once

#include <string>
#include <string_view>

#include "base/error.h"

namespace ondra::platform {

// WritePrivateFileAtomically replaces the file at path with content, readable
// and writable by the owner only (0600) from the moment it exists: the text
// goes to a new temporary file beside it, which is then renamed over the old
// one, so a reader sees either the old file or the whole new one. On
// Windows "owner only" is an access list for the current user alone, and the
// replacement is MoveFileExW's, written through to the disk.
Result<> WritePrivateFileAtomically(const std::string& path, std::string_view content);

}  // namespace ondra::platform
