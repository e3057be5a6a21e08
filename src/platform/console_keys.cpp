#include "platform/console_keys.h"

#include <fmt/format.h>

#include <array>

#include "platform/unicode.h"

namespace ondra::platform {
namespace {

// Virtual-key codes of the keys that type no character.
constexpr std::uint16_t kVkBack = 0x08;
constexpr std::uint16_t kVkTab = 0x09;
constexpr std::uint16_t kVkEscape = 0x1B;
constexpr std::uint16_t kVkMenu = 0x12;  // alt
constexpr std::uint16_t kVkSpace = 0x20;

// How xterm sends a key that types nothing: CSI <final> (with modifiers
// CSI 1;<m><final>), CSI <number>~ (CSI <number>;<m>~), or for F1 to F4
// SS3 <final> (CSI 1;<m><final> with modifiers).
struct SpecialKey {
  std::uint16_t virtualKey;
  char final;
  int number;  // for '~' keys
  bool ss3;
};

constexpr std::array<SpecialKey, 22> kSpecialKeys = {{
    {0x26, 'A', 0, false},  {0x28, 'B', 0, false},  {0x27, 'C', 0, false},  {0x25, 'D', 0, false},
    {0x24, 'H', 0, false},  {0x23, 'F', 0, false},  {0x2D, '~', 2, false},  {0x2E, '~', 3, false},
    {0x21, '~', 5, false},  {0x22, '~', 6, false},  {0x70, 'P', 0, true},   {0x71, 'Q', 0, true},
    {0x72, 'R', 0, true},   {0x73, 'S', 0, true},   {0x74, '~', 15, false}, {0x75, '~', 17, false},
    {0x76, '~', 18, false}, {0x77, '~', 19, false}, {0x78, '~', 20, false}, {0x79, '~', 21, false},
    {0x7A, '~', 23, false}, {0x7B, '~', 24, false},
}};

// AltGr is reported as right alt together with left ctrl; it types the
// character it reports, and is neither alt nor ctrl.
bool IsAltGr(std::uint32_t state) {
  return (state & kRightAltPressed) != 0 && (state & kLeftCtrlPressed) != 0;
}

bool Alt(std::uint32_t state) {
  return !IsAltGr(state) && (state & (kLeftAltPressed | kRightAltPressed)) != 0;
}

bool Ctrl(std::uint32_t state) {
  return !IsAltGr(state) && (state & (kLeftCtrlPressed | kRightCtrlPressed)) != 0;
}

bool Shift(std::uint32_t state) { return (state & kShiftPressed) != 0; }

// The xterm modifier parameter: 1 + (1 shift, 2 alt, 4 ctrl); 1 for none.
int ModifierParameter(std::uint32_t state) {
  return 1 + (Shift(state) ? 1 : 0) + (Alt(state) ? 2 : 0) + (Ctrl(state) ? 4 : 0);
}

std::string SpecialBytes(const SpecialKey& key, std::uint32_t state) {
  const int modifiers = ModifierParameter(state);
  if (key.final == '~') {
    if (modifiers == 1) return fmt::format("\x1b[{}~", key.number);
    return fmt::format("\x1b[{};{}~", key.number, modifiers);
  }
  if (modifiers == 1) return fmt::format("\x1b{}{}", key.ss3 ? 'O' : '[', key.final);
  return fmt::format("\x1b[1;{}{}", modifiers, key.final);
}

}  // namespace

void ConsoleKeyTranslator::Translate(const ConsoleKeyRecord& record, std::string& out) {
  const std::uint32_t state = record.controlKeyState;
  // A character typed as alt + digits on the number pad arrives when alt is
  // released, in the release record; every other release types nothing.
  const bool composed = !record.keyDown && record.virtualKey == kVkMenu && record.character != 0;
  if (!record.keyDown && !composed) return;

  std::string bytes;
  char32_t character = record.character;
  if (character >= 0xD800 && character <= 0xDBFF) {
    pendingHigh_ = record.character;
    return;
  }
  if (character >= 0xDC00 && character <= 0xDFFF) {
    if (pendingHigh_ == 0) return;
    character =
        0x10000 + ((static_cast<char32_t>(pendingHigh_ - 0xD800) << 10) | (character - 0xDC00));
  }
  pendingHigh_ = 0;

  if (composed) {
    AppendUtf8(bytes, character);
  } else {
    const SpecialKey* special = nullptr;
    for (const auto& key : kSpecialKeys) {
      if (key.virtualKey == record.virtualKey) special = &key;
    }
    if (special != nullptr) {
      bytes = SpecialBytes(*special, state);
    } else if (record.virtualKey == kVkTab && Shift(state)) {
      bytes = "\x1b[Z";
    } else if (record.virtualKey == kVkBack) {
      // Terminals send DEL for backspace and ctrl+h for ctrl+backspace.
      bytes = Ctrl(state) ? "\x08" : "\x7f";
      if (Alt(state)) bytes.insert(0, "\x1b");
    } else if (record.virtualKey == kVkSpace && Ctrl(state)) {
      bytes = std::string(1, '\0');
    } else if (record.virtualKey == kVkEscape && character == 0) {
      // wine's console on a terminal reports escape without its character.
      bytes = Alt(state) ? "\x1b\x1b" : "\x1b";
    } else if (character != 0) {
      // The console has already made ctrl+letter its control character.
      if (Alt(state)) bytes = "\x1b";
      AppendUtf8(bytes, character);
    }
  }
  const int times = record.repeatCount > 0 ? record.repeatCount : 1;
  for (int i = 0; i < times; ++i) out += bytes;
}

}  // namespace ondra::platform
