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
  bool operator==(const FileManifest&) const = default;
};

struct Manifest {
  std::vector<FileManifest> Files;
};

// DecodeManifest reads the manifest's JSON: an object whose "files" holds
// objects with the strings "path" and "hash". The error is the JSON
// decoder's.
Result<Manifest> DecodeManifest(std::string_view manifest);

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
