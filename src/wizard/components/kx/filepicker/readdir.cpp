#include <algorithm>

#include "wizard/components/kx/filepicker/filepicker.h"

namespace ondra::wizard::filepicker {
namespace {

// Directories first, then by name byte by byte (upper case before lower).
bool listedBefore(const Entry& a, const Entry& b) {
  const bool aDir = a.type == platform::EntryType::Directory;
  const bool bDir = b.type == platform::EntryType::Directory;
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
