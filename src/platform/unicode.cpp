/*
 * Converts text between UTF-8 and UTF-16 one code point at a time, replacing malformed input
 * instead of reporting an error. Utf8ToUtf16 lets DecodeOne read and check each sequence and move
 * the index, then writes one unit or a surrogate pair. Utf16ToUtf8 joins surrogate pairs itself
 * and hands each code point to AppendUtf8, which does the encoding and the replacement of lone
 * surrogates. No state is kept between calls.
 */
#include "platform/unicode.h"

namespace ondra::platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// DecodeOne reads the code point at text[i] and moves i past it; a malformed
// sequence gives U+FFFD and skips its lead byte only, so the next valid
// character still comes through.
char32_t DecodeOne(std::string_view text, std::size_t& i) {
  // The index moves past the lead byte before any check, so each early return below has consumed
  // exactly one byte and the caller's loop always advances.
  const auto lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  std::size_t length = 0;
  char32_t value = 0;
  char32_t lowest = 0;
  // C0 and C1 are left out because they could only begin overlong forms of ASCII. length counts
  // the continuation bytes, without the lead.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 1;
    value = lead & 0x1F;
    lowest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 2;
    value = lead & 0x0F;
    lowest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 3;
    value = lead & 0x07;
    lowest = 0x10000;
  } else {
    // A stray continuation byte, C0, C1, or F5 and above.
    return kReplacement;
  }
  if (i + length > text.size()) return kReplacement;
  for (std::size_t k = 0; k < length; ++k) {
    const auto byte = static_cast<unsigned char>(text[i + k]);
    if (!IsContinuation(byte)) return kReplacement;
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    value = (value << 6) | (byte & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
  if (value < lowest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return kReplacement;
  }
  i += length;
  return value;
}

}  // namespace

void AppendUtf8(std::string& out, char32_t codePoint) {
  if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
    codePoint = kReplacement;
  }
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  // Enough for any input: a byte never yields more than one unit, and four bytes yield at most
  // two.
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const char32_t value = DecodeOne(text, i);
    if (value < 0x10000) {
      out += static_cast<char16_t>(value);
    } else {
      // U+1F600 gives offset 0xF600, whose upper ten bits 0x3D and lower ten bits 0x200 make the
      // pair D83D DE00.
      const char32_t offset = value - 0x10000;
      out += static_cast<char16_t>(0xD800 + (offset >> 10));
      out += static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(unit - 0xD800) << 10) |
                                 static_cast<char32_t>(text[i + 1] - 0xDC00)));
      // The low surrogate was used up with the high one; without this step it would be written
      // again as U+FFFD.
      ++i;
    } else {
      AppendUtf8(out, unit);  // a lone surrogate becomes U+FFFD there
    }
  }
  return out;
}

}  // namespace ondra::platform
