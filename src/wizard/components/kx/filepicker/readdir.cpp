#include <algorithm>

#include "wizard/components/kx/filepicker/filepicker.h"

namespace ondra::wizard::filepicker {
namespace {

// A link to a directory is listed with the directories: it opens like one,
// and /bin or /lib on a merged system would otherwise sit among the files.
bool listedAsDirectory(const Entry& entry) {
  return entry.type == platform::EntryType::Directory ||
         (entry.type == platform::EntryType::Symlink && entry.linkTargetIsDirectory);
}

// Directories first, then by name byte by byte (upper case before lower).
bool listedBefore(const Entry& a, const Entry& b) {
  const bool aDir = listedAsDirectory(a);
  const bool bDir = listedAsDirectory(b);
  if (aDir != bDir) return aDir;
  return a.name < b.name;
}

}  // namespace

tui::Cmd readDir(int id, std::string path, bool showHidden) {
  return [id, path = std::move(path), showHidden]() -> tui::Msg {
    auto entries = platform::ReadDirectory(path);
    if (!entries) return errorMsg{id, path, entries.error()};
    std::sort(entries->begin(), entries->end(), listedBefore);
    if (!showHidden) {
      std::erase_if(*entries, [](const Entry& entry) { return entry.hidden; });
    }
    return readDirMsg{id, path, std::move(*entries)};
  };
}

}  // namespace ondra::wizard::filepicker
