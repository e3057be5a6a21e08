#pragma once

// The project folder as the archive and the manifest both see it. Kept to
// the build tools: the program never walks its own source tree.

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace ondra::tools {

struct TreeEntry {
  std::string name;  // relative to the root, "/" separators, folders end in "/"
  std::filesystem::path source;
  bool folder = false;
  bool executable = false;
};

// WalkProject lists every folder and file below root, depth first, each
// folder's entries ordered by name, a folder's content right after it.
// Anything but plain files and folders (a symlink, a device) is refused, so
// that the archive never carries something the extraction would not
// reproduce.
inline void WalkInto(const std::filesystem::path& folder, const std::string& prefix,
                     std::vector<TreeEntry>& out) {
  std::vector<std::filesystem::directory_entry> children;
  for (const auto& child : std::filesystem::directory_iterator(folder)) children.push_back(child);
  std::sort(children.begin(), children.end(), [](const auto& a, const auto& b) {
    return a.path().filename().string() < b.path().filename().string();
  });
  for (const auto& child : children) {
    const std::string name = prefix + child.path().filename().string();
    const auto status = child.symlink_status();
    if (std::filesystem::is_directory(status)) {
      out.push_back({name + "/", child.path(), true, true});
      WalkInto(child.path(), name + "/", out);
    } else if (std::filesystem::is_regular_file(status)) {
      const auto perms = status.permissions();
      const bool executable =
          (perms & std::filesystem::perms::owner_exec) != std::filesystem::perms::none;
      out.push_back({name, child.path(), false, executable});
    } else {
      throw std::runtime_error("not a plain file or folder: " + child.path().string());
    }
  }
}

inline std::vector<TreeEntry> WalkProject(const std::filesystem::path& root) {
  std::vector<TreeEntry> entries;
  WalkInto(root, "", entries);
  return entries;
}

// The recorded Unix mode: the file type and permission bits normalised to
// what version control keeps (executable or not), so that a checkout's umask
// never changes the archive.
inline unsigned UnixMode(const TreeEntry& entry) {
  if (entry.folder) return 040755;
  return entry.executable ? 0100755 : 0100644;
}

}  // namespace ondra::tools
