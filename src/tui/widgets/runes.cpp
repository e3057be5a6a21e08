/*
 * Converts between UTF-8 and code points with utf8proc, measures code points in terminal cells,
 * filters typed or pasted text and finds word edges. PrintableRunes builds on DecodeUtf8, so
 * invalid bytes reach it as replacement characters and are kept. The word moves work on indexes
 * into decoded text, not on byte offsets.
 */
#include "tui/widgets/runes.h"

#include <utf8proc.h>

#include "tui/style/style.h"

namespace ondra::tui::widgets {

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string runes;
  auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  auto left = static_cast<utf8proc_ssize_t>(text.size());
  while (left > 0) {
    utf8proc_int32_t rune = 0;
    utf8proc_ssize_t used = utf8proc_iterate(bytes, left, &rune);
    if (used <= 0) {
      // An invalid byte becomes the replacement character, so that a broken
      // paste never stops the rest of the text from arriving.
      rune = 0xFFFD;
      used = 1;
    }
    runes.push_back(static_cast<char32_t>(rune));
    bytes += used;
    left -= used;
  }
  return runes;
}

std::string EncodeUtf8(std::u32string_view runes) {
  std::string text;
  utf8proc_uint8_t buffer[4];
  for (char32_t rune : runes) {
    // utf8proc returns 0 for a value it can't encode, and then nothing is appended.
    auto used = utf8proc_encode_char(static_cast<utf8proc_int32_t>(rune), buffer);
    text.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(used));
  }
  return text;
}

int RuneWidth(char32_t rune) {
  if (rune < 0x20 || rune == 0x7f) return 0;
  int width = utf8proc_charwidth(static_cast<utf8proc_int32_t>(rune));
  return width < 0 ? 0 : width;
}

int RunesWidth(std::u32string_view runes) {
  int width = 0;
  for (char32_t rune : runes) width += RuneWidth(rune);
  return width;
}

bool IsSpaceRune(char32_t rune) {
  return rune == U' ' || rune == U'\t' || rune == U'\n' || rune == U'\r' || rune == 0xA0 ||
         rune == 0x3000;
}

std::u32string PrintableRunes(std::string_view text, bool keepNewlines) {
  std::u32string kept;
  for (char32_t rune : DecodeUtf8(text)) {
    // Without keepNewlines a line feed falls through to the last test and is dropped. A carriage
    // return is dropped either way, so with the flag set CRLF becomes a single line feed.
    if (rune == U'\n' && keepNewlines) {
      kept.push_back(rune);
    } else if (rune == U'\t') {
      kept.push_back(U' ');
    } else if (rune >= 0x20 && rune != 0x7f && !(rune >= 0x80 && rune < 0xA0)) {
      kept.push_back(rune);
    }
  }
  return kept;
}

std::string PadToWidth(std::string text, int cells) {
  // Text that is already wide enough is returned uncut.
  int missing = cells - style::Width(text);
  if (missing > 0) text.append(static_cast<size_t>(missing), ' ');
  return text;
}

}  // namespace ondra::tui::widgets

namespace ondra::tui::widgets {

// pos must not exceed the length. In "ab cd " from 6, the blank leads to 5 and the word to 3; from
// 0 it stays at 0.
size_t WordStartBefore(std::u32string_view runes, size_t pos) {
  while (pos > 0 && IsSpaceRune(runes[pos - 1])) --pos;
  while (pos > 0 && !IsSpaceRune(runes[pos - 1])) --pos;
  return pos;
}

// In "ab cd" from 2, the blank leads to 3 and the word to 5, the index just past its last rune.
size_t WordEndAfter(std::u32string_view runes, size_t pos) {
  while (pos < runes.size() && IsSpaceRune(runes[pos])) ++pos;
  while (pos < runes.size() && !IsSpaceRune(runes[pos])) ++pos;
  return pos;
}

}  // namespace ondra::tui::widgets
