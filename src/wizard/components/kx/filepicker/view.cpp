/*
 * Draws the picker's current state as text and changes nothing in it. View picks the slice of
 * entries between min_ and max_, measures the widest mode text in that slice, then has row build
 * each line from ModeText, SizeText and the name. An empty listing takes a separate path that
 * shows either the last error or the empty-directory text.
 */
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

// The letters add up in a fixed order, so a character device gives "Dc" and a sticky directory
// "dt"; a plain file without special bits gives "-".
std::string typeLetters(const Entry& entry) {
  const EntryType type = entry.type;
  const bool device = type == EntryType::CharDevice || type == EntryType::BlockDevice;
  std::string letters;
  if (type == EntryType::Directory) letters += 'd';
  if (type == EntryType::Symlink) letters += 'L';
  if (device) letters += 'D';
  if (type == EntryType::NamedPipe) letters += 'p';
  if (type == EntryType::Socket) letters += 'S';
  if (entry.setUid) letters += 'u';
  if (entry.setGid) letters += 'g';
  if (type == EntryType::CharDevice) letters += 'c';
  if (entry.sticky) letters += 't';
  if (type == EntryType::Unknown) letters += '?';
  return letters.empty() ? "-" : letters;
}

std::string paddedTo(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

}  // namespace

// Below 10 the plain number is printed, which avoids "9.0B". Otherwise 1536 is scaled to 1.536,
// rounded to 1.5 and shown as "1.5kB".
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
  // The test uses the rounded value: 9960 bytes round to 10.0 and print as "10kB", not "10.0kB".
  if (value < 10) return fmt::format("{:.1f}{}", value, kUnits[unit]);
  return fmt::format("{:.0f}{}", value, kUnits[unit]);
}

std::string ModeText(const Entry& entry) {
  // Ten dashes match the width of a mode with one type letter.
  if (!entry.infoOk) return "----------";
  std::string text = typeLetters(entry);
  static constexpr char kLetters[] = "rwxrwxrwx";
  // Bit 8 is the owner's read bit and takes kLetters[0]; 0755 gives "rwxr-xr-x".
  for (int bit = 8; bit >= 0; --bit) {
    text += (entry.permissions & (1u << bit)) != 0 ? kLetters[8 - bit] : '-';
  }
  return text;
}

std::string Model::row(int index, std::size_t modeWidth) const {
  const Entry& entry = files_[static_cast<std::size_t>(index)];
  const bool isLink = entry.type == EntryType::Symlink;
  const bool isDirectory = entry.type == EntryType::Directory;
  const bool disabled = !isDirectory && !canSelect(entry.name);
  const std::string size = SizeText(entry.size);
  const std::string link = isLink ? " → " + entry.linkTarget : std::string();

  if (index == selected_) {
    std::string text;
    if (ShowPermissions) text += " " + paddedTo(ModeText(entry), modeWidth);
    // The size is padded by hand because one style covers this whole text, while other rows leave
    // the width to Styles.FileSize.
    if (ShowSize) text += fmt::format("{:>{}}", size, Styles.FileSize.GetWidth());
    text += " " + entry.name + link;
    const auto& mark = disabled ? Styles.DisabledSelected : Styles.Cursor;
    const auto& body = disabled ? Styles.DisabledSelected : Styles.Selected;
    return mark.Render(Cursor) + body.Render(text);
  }
  // The order of the tests matters: a link keeps the Symlink style even when canSelect refuses its
  // name.
  const auto& nameStyle = isDirectory ? Styles.Directory
                          : isLink    ? Styles.Symlink
                          : disabled  ? Styles.DisabledFile
                                      : Styles.File;
  std::string text = Styles.Cursor.Render(" ");
  // Padding comes before Render, since paddedTo counts bytes and would count styling codes too.
  if (ShowPermissions) text += " " + Styles.Permission.Render(paddedTo(ModeText(entry), modeWidth));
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
  // max_ is inclusive and may lie past the end of a short listing.
  const int last = std::min(max_, count() - 1);
  // A type with several letters (a sticky folder's "dt") makes its mode text
  // longer: the column takes the widest shown, so sizes and names line up.
  std::size_t modeWidth = 0;
  for (int i = std::max(min_, 0); i <= last; ++i) {
    modeWidth = std::max(modeWidth, ModeText(files_[static_cast<std::size_t>(i)]).size());
  }
  // Each row ends with a line break, so the text has one line more than it has rows. With Height 5
  // and 3 rows, two breaks are added to reach 6 lines, the last one empty.
  for (int i = std::max(min_, 0); i <= last; ++i) out += row(i, modeWidth) + "\n";
  while (lineCount(out) < Height + 1) out += '\n';
  // The line under the rows is free: it tells why the last move failed.
  if (!lastError_.empty()) out += Styles.Error.Render(lastError_);
  return out;
}

}  // namespace ondra::wizard::filepicker
