#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "utils/file_system.h"

namespace ondra::utils {

struct FileManifest {
  std::string Path;  // archive entry name, "/" separators
  std::string Hash;  // SHA-256 of the content, 64 lower-case hex digits
};

struct Manifest {
  std::vector<FileManifest> Files;
};

// validateAgainstManifest tells whether every file that the manifest lists
// is present in `folder` with the listed digest. It stops at the first
// missing or differing file. Files the manifest does not list are not looked
// at.
Result<bool> validateAgainstManifest(FileSystem& fs, const std::string& folder,
                                     std::string_view manifest);

// CalculateSHA256 streams the file through SHA-256 and gives the digest as 64
// lower-case hex digits.
Result<std::string> CalculateSHA256(FileSystem& fs, const std::string& path);

}  // namespace ondra::utils
