#pragma once

// A Windows console reports keys as records (a virtual-key code, the
// character it typed, the modifier keys held), not as the byte stream a
// terminal sends. ConsoleKeyTranslator turns the records into the bytes an
// xterm sends for the same keys, so one decoder serves both systems.

#include <cstdint>
#include <string>

namespace ondra::platform {

// The fields of a console key record that matter here; the values are the
// console's own (virtual-key codes, control-key-state bits).
struct ConsoleKeyRecord {
  bool keyDown = true;
  std::uint16_t repeatCount = 1;
  std::uint16_t virtualKey = 0;
  char16_t character = 0;  // one UTF-16 unit; 0 for a key that types nothing
  std::uint32_t controlKeyState = 0;
};

// The console's control-key-state bits.
inline constexpr std::uint32_t kRightAltPressed = 0x0001;
inline constexpr std::uint32_t kLeftAltPressed = 0x0002;
inline constexpr std::uint32_t kRightCtrlPressed = 0x0004;
inline constexpr std::uint32_t kLeftCtrlPressed = 0x0008;
inline constexpr std::uint32_t kShiftPressed = 0x0010;

class ConsoleKeyTranslator {
 public:
  // Translate appends the bytes for one record (none for a key release or a
  // lone modifier key). A character outside the basic plane comes as two
  // records, one per surrogate; the first is held until the second.
  void Translate(const ConsoleKeyRecord& record, std::string& out);

 private:
  char16_t pendingHigh_ = 0;
};

}  // namespace ondra::platform
