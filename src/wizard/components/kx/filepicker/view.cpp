#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "wizard/components/kx/filepicker/filepicker.h"

namespace ondra::wizard::filepicker {
namespace {

using platform::EntryType;

int lineCount(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
}

// One letter for the entry's type. The set-user-ID, set-group-ID and sticky
// bits are shown in the execute places, as ls shows them, so every mode text
// is ten columns wide and the sizes and names line up below each other.
char typeLetter(EntryType type) {
  switch (type) {
    case EntryType::Directory:
      return 'd';
    case EntryType::Symlink:
      return 'L';
    case EntryType::BlockDevice:
      return 'D';
    case EntryType::CharDevice:
      return 'c';
    case EntryType::NamedPipe:
      return 'p';
    case EntryType::Socket:
      return 'S';
    case EntryType::Unknown:
      return '?';
    case EntryType::Regular:
      break;
  }
  return '-';
}

// The execute place of one of the three classes: x, or the special bit's
// letter (lower case with execute, upper case without).
char executeLetter(bool execute, bool special, char letter) {
  if (!special) return execute ? 'x' : '-';
  return execute ? letter : static_cast<char>(letter - 'a' + 'A');
}

}  // namespace

std::string SizeText(std::uint64_t bytes) {
  if (bytes < 10) return fmt::format("{}B", bytes);
  static constexpr std::array<const char*, 7> kUnits = {"B", "kB", "MB", "GB", "TB", "PB", "EB"};
  std::size_t unit = 0;
  double scale = 1;
  while (unit + 1 < kUnits.size() && static_cast<double>(bytes) >= scale * 1000) {
    scale *= 1000;
    ++unit;
  }
  const double value = std::floor(static_cast<double>(bytes) / scale * 10 + 0.5) / 10;
  if (value < 10) return fmt::format("{:.1f}{}", value, kUnits[unit]);
  return fmt::format("{:.0f}{}", value, kUnits[unit]);
}

std::string ModeText(const Entry& entry) {
  if (!entry.infoOk) return "----------";
  std::string text(1, typeLetter(entry.type));
  const bool special[] = {entry.setUid, entry.setGid, entry.sticky};
  const char specialLetter[] = {'s', 's', 't'};
  for (int group = 0; group < 3; ++group) {
    const unsigned bits = (entry.permissions >> (6 - 3 * group)) & 7u;
    text += (bits & 4u) != 0 ? 'r' : '-';
    text += (bits & 2u) != 0 ? 'w' : '-';
    text += executeLetter((bits & 1u) != 0, special[group], specialLetter[group]);
  }
  return text;
}

std::string Model::row(int index) const {
  const Entry& entry = files_[static_cast<std::size_t>(index)];
  const bool isLink = entry.type == EntryType::Symlink;
  const bool isDirectory = entry.type == EntryType::Directory;
  const bool disabled = !isDirectory && !canSelect(entry.name);
  const std::string size = SizeText(entry.size);
  const std::string link = isLink ? " → " + entry.linkTarget : std::string();

  if (index == selected_) {
    std::string text;
    if (ShowPermissions) text += " " + ModeText(entry);
    if (ShowSize) text += fmt::format("{:>{}}", size, Styles.FileSize.GetWidth());
    text += " " + entry.name + link;
    const auto& mark = disabled ? Styles.DisabledSelected : Styles.Cursor;
    const auto& body = disabled ? Styles.DisabledSelected : Styles.Selected;
    return mark.Render(Cursor) + body.Render(text);
  }
  const auto& nameStyle = isDirectory ? Styles.Directory
                          : isLink    ? Styles.Symlink
                          : disabled  ? Styles.DisabledFile
                                      : Styles.File;
  std::string text = Styles.Cursor.Render(" ");
  if (ShowPermissions) text += " " + Styles.Permission.Render(ModeText(entry));
  if (ShowSize) text += Styles.FileSize.Render(size);
  return text + " " + nameStyle.Render(entry.name) + link;
}

std::string Model::View() const {
  if (files_.empty()) {
    auto empty = lastError_.empty() ? Styles.EmptyDirectory : Styles.Error;
    if (!lastError_.empty()) empty.SetString(lastError_);
    return empty.Height(Height).MaxHeight(Height).Render();
  }
  std::string out;
  const int last = std::min(max_, count() - 1);
  for (int i = std::max(min_, 0); i <= last; ++i) out += row(i) + "\n";
  while (lineCount(out) < Height + 1) out += '\n';
  // The line under the rows is free: it tells why the last move failed.
  if (!lastError_.empty()) out += Styles.Error.Render(lastError_);
  return out;
}

}  // namespace ondra::wizard::filepicker
