#include "platform/windows_names.h"

#include <array>
#include <string>

namespace ondra::platform {
namespace {

std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

// A device name is matched on the part before the first dot, its trailing
// blanks dropped, as Windows matches it.
bool IsDeviceName(std::string_view name) {
  std::string_view base = name.substr(0, name.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  const std::string upper = UpperAscii(base);
  static constexpr std::array<std::string_view, 6> kDevices = {"CON", "PRN",    "AUX",
                                                               "NUL", "CONIN$", "CONOUT$"};
  for (std::string_view device : kDevices) {
    if (upper == device) return true;
  }
  if (upper.size() < 4 || (!upper.starts_with("COM") && !upper.starts_with("LPT"))) return false;
  const std::string_view number = std::string_view(upper).substr(3);
  // A digit, or the superscript one, two and three Windows takes as digits.
  return (number.size() == 1 && number[0] >= '0' && number[0] <= '9') || number == "\xC2\xB9" ||
         number == "\xC2\xB2" || number == "\xC2\xB3";
}

}  // namespace

bool IsOneWindowsEntry(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos) {
      return false;
    }
  }
  if (name.back() == '.' || name.back() == ' ') return false;
  return !IsDeviceName(name);
}

bool IsNameSurrogate(std::uint32_t attributes, std::uint32_t reparseTag) {
  return (attributes & kReparsePointAttribute) != 0 && (reparseTag & kNameSurrogateTagBit) != 0;
}

bool OwnerAccepted(bool volumeKeepsOwners, bool ownedByUser) {
  return !volumeKeepsOwners || ownedByUser;
}

}  // namespace ondra::platform
