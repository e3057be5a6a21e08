/*
 * Checks that ConsoleKeyTranslator turns console key records into the bytes a terminal would send.
 * Each table row feeds its records in order to one translator, collects the output in one string
 * and compares the whole, so a row can also cover input that spans several records or yields
 * nothing.
 */
#include "platform/console_keys.h"

#include <gtest/gtest.h>

#include <vector>

namespace ondra::platform {
namespace {

// The left-hand bits stand for the modifiers in most rows. The AltGr row sets right Alt with left
// Ctrl and expects the bare character, so that pair must not count as Alt or Ctrl.
constexpr std::uint32_t kCtrl = kLeftCtrlPressed;
constexpr std::uint32_t kAlt = kLeftAltPressed;
constexpr std::uint32_t kShift = kShiftPressed;

// Builds a single key press; a character of 0 means the key brings none. Rows for releases and
// repeats spell out the record instead.
ConsoleKeyRecord Down(std::uint16_t virtualKey, char16_t character, std::uint32_t state = 0) {
  return {true, 1, virtualKey, character, state};
}

TEST(ConsoleKeys, RecordsBecomeTheBytesATerminalSends) {
  struct Case {
    const char* what;
    std::vector<ConsoleKeyRecord> records;
    std::string bytes;
  };
  // In the modified cursor and function keys, the number after the semicolon is 1 plus 1 for
  // Shift, 2 for Alt and 4 for Ctrl: Ctrl gives 5, Shift with Alt gives 4. Ctrl+space needs the
  // counted string, as a plain literal would end at its zero byte.
  const Case cases[] = {
      {"letter", {Down(0x41, u'a')}, "a"},
      {"shifted letter", {Down(0x41, u'A', kShift)}, "A"},
      {"non-ASCII letter", {Down(0xDE, u'ä')}, "\xC3\xA4"},
      {"enter", {Down(0x0D, u'\r')}, "\r"},
      {"tab", {Down(0x09, u'\t')}, "\t"},
      {"shift+tab", {Down(0x09, u'\t', kShift)}, "\x1b[Z"},
      {"escape", {Down(0x1B, 0x1B)}, "\x1b"},
      // wine's console on a terminal reports the key without its character.
      {"escape without its character", {Down(0x1B, 0)}, "\x1b"},
      {"alt+escape without its character", {Down(0x1B, 0, kAlt)}, "\x1b\x1b"},
      {"backspace", {Down(0x08, 0x08)}, "\x7f"},
      {"ctrl+backspace", {Down(0x08, 0x7F, kCtrl)}, "\x08"},
      {"ctrl+c", {Down(0x43, 0x03, kCtrl)}, "\x03"},
      {"ctrl+space", {Down(0x20, u' ', kCtrl)}, std::string(1, '\0')},
      {"alt+x", {Down(0x58, u'x', kAlt)}, "\x1bx"},
      {"altgr types its character", {Down(0x51, u'@', kRightAltPressed | kLeftCtrlPressed)}, "@"},
      {"up", {Down(0x26, 0)}, "\x1b[A"},
      {"down", {Down(0x28, 0)}, "\x1b[B"},
      {"right", {Down(0x27, 0)}, "\x1b[C"},
      {"left", {Down(0x25, 0)}, "\x1b[D"},
      {"home", {Down(0x24, 0)}, "\x1b[H"},
      {"end", {Down(0x23, 0)}, "\x1b[F"},
      {"insert", {Down(0x2D, 0)}, "\x1b[2~"},
      {"delete", {Down(0x2E, 0)}, "\x1b[3~"},
      {"page up", {Down(0x21, 0)}, "\x1b[5~"},
      {"page down", {Down(0x22, 0)}, "\x1b[6~"},
      {"f1", {Down(0x70, 0)}, "\x1bOP"},
      {"f5", {Down(0x74, 0)}, "\x1b[15~"},
      {"f12", {Down(0x7B, 0)}, "\x1b[24~"},
      {"ctrl+right", {Down(0x27, 0, kCtrl)}, "\x1b[1;5C"},
      {"shift+alt+up", {Down(0x26, 0, kShift | kAlt)}, "\x1b[1;4A"},
      {"ctrl+delete", {Down(0x2E, 0, kRightCtrlPressed)}, "\x1b[3;5~"},
      {"shift+f1", {Down(0x70, 0, kShift)}, "\x1b[1;2P"},
      {"a release types nothing", {{false, 1, 0x41, u'a', 0}}, ""},
      {"a lone modifier types nothing", {Down(0x10, 0, kShift), Down(0x11, 0, kCtrl)}, ""},
      {"repeat count", {{true, 3, 0x26, 0, 0}}, "\x1b[A\x1b[A\x1b[A"},
      {"surrogate pair", {Down(0, 0xD83D), Down(0, 0xDD11)}, "\xF0\x9F\x94\x91"},
      {"lone low surrogate", {Down(0, 0xDD11), Down(0x41, u'a')}, "a"},
      {"alt+numpad composition", {{false, 1, 0x12, u'é', 0}}, "\xC3\xA9"},
      {"pasted text", {Down(0x48, u'h'), Down(0x49, u'i'), Down(0x0D, u'\r')}, "hi\r"},
  };
  for (const auto& c : cases) {
    // A new translator for each row keeps an unfinished surrogate from leaking into the next.
    // Within a row it must remember one: 0xD83D then 0xDD11 make a single four-byte character.
    ConsoleKeyTranslator translator;
    std::string bytes;
    for (const auto& record : c.records) translator.Translate(record, bytes);
    EXPECT_EQ(bytes, c.bytes) << c.what;
  }
}

}  // namespace
}  // namespace ondra::platform
