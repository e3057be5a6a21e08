#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/error.h"

struct zip;  // libzip's archive

namespace ondra::utils {

struct ZipCloser {
  void operator()(zip* archive) const;
};
using ZipArchive = std::unique_ptr<zip, ZipCloser>;

// OpenZip opens archive bytes held in memory, read only, without copying
// them: the bytes must outlive the archive. "error reading zip archive: …"
// when they are not a zip archive.
Result<ZipArchive> OpenZip(std::string_view bytes);

// Unzip extracts the zip archive held in `archive` into `folder` (created
// with its parents when missing), entry by entry in archive order.
//
// Every entry must land inside the folder: a name that climbs out ("../x")
// or is absolute fails with "illegal file path: <target>". Folders are
// created with permission 0777 and files with the entry's recorded
// permission bits, both less the umask.
//
// Names below the folder are resolved one level at a time and a symlink
// found there is refused, never followed, so a link planted inside the
// folder cannot carry a write outside it. A file or symlink already in a
// file's place is removed, never written through. An entry is read whole,
// and so checked, before its file is made (one of more than 4 MiB is
// written as it is read), and a file whose entry or write fails is removed:
// a failed entry leaves no file. A file is complete only when Unzip moves on,
// so a caller that needs the folder to appear at once, complete, extracts
// into a folder of its own and renames it. The first failure ends the
// extraction; the entries written before it stay.
Result<> Unzip(std::string_view archive, const std::string& folder);

}  // namespace ondra::utils
