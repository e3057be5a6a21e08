#pragma once

// Listing one folder: each entry's name, type, size, permission bits, where a
// symbolic link leads, and whether the system counts it as hidden. Paths are
// joined and split with the platform's own separator.

#include <cstdint>
#include <string>
#include <vector>

#include "base/error.h"

namespace ondra::platform {

// What an entry is, taken from the entry itself: a symbolic link is a Symlink
// whatever it points at.
enum class EntryType {
  Regular,
  Directory,
  Symlink,
  NamedPipe,
  Socket,
  CharDevice,
  BlockDevice,
  Unknown,
};

struct DirectoryEntry {
  std::string name;
  EntryType type = EntryType::Unknown;
  // False when the entry's own information could not be read (it vanished
  // between the listing and the look-up, or access was refused); size and
  // the mode bits are then zero.
  bool infoOk = false;
  std::uint64_t size = 0;
  unsigned permissions = 0;  // the nine rwx bits, owner to others (0777)
  bool setUid = false;
  bool setGid = false;
  bool sticky = false;
  bool hidden = false;  // Linux: the name begins with "."; Windows: the attribute
  // For a symbolic link: the target with every link resolved, as an absolute
  // path, and whether it is a directory. Empty when the link is broken or its
  // target cannot be examined.
  std::string linkTarget;
  bool linkTargetIsDirectory = false;
};

// ReadDirectory lists the folder's entries ("." and ".." left out), in the
// order the system gives them. Fails when the folder cannot be opened or read.
Result<std::vector<DirectoryEntry>> ReadDirectory(const std::string& path);

// PathType tells what the path names, following symbolic links: a link is
// the type of its target. One status query, so it is cheap enough for the UI
// loop. Fails when nothing is there, a link is broken, or access is refused;
// a relative path is taken from the working directory.
Result<EntryType> PathType(const std::string& path);

// PathStatus is what the path names, following symbolic links, with the
// nine rwx permission bits (0777) of what it names. Fails as PathType does.
struct PathInfo {
  EntryType type = EntryType::Unknown;
  unsigned permissions = 0;
};
Result<PathInfo> PathStatus(const std::string& path);

// AvailableBytes is the room this user may still fill on the file system
// that holds the path (the blocks kept for the administrator left out).
Result<std::uint64_t> AvailableBytes(const std::string& path);

// JoinPath puts name under folder and cleans the result lexically
// ("." and ".." elements, doubled separators): JoinPath(".", "a") is "a".
// The result has '/' for separator on every system; on Windows '\' is read
// as one too, and a drive ("C:/") or share ("//") is a root.
std::string JoinPath(const std::string& folder, const std::string& name);

// ParentPath drops the last element: "a/b" gives "a", "a" gives ".", "/a"
// gives "/", and "." and "/" stay as they are. A ".." element is an element
// like any other: ".." gives "." and "../.." gives "..".
std::string ParentPath(const std::string& path);

// PathRoot is where an absolute path starts, as it is written there: "/" on
// POSIX; on Windows "C:/" (or "C:\\"), a share's "//" or "/"; empty for a
// relative path.
std::string PathRoot(const std::string& path);

}  // namespace ondra::platform
