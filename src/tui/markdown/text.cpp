/*
 * Copies document text toward the terminal and leaves out the bytes that could act on it. Plain
 * text is appended in runs between dropped bytes. An entity is matched against a table of names,
 * then parsed as a numeric reference, and if neither accepts it, it is copied as plain text with
 * the same filtering.
 */
#include "tui/markdown/text.h"

#include <array>
#include <charconv>
#include <utility>

#include <utf8proc.h>

namespace ondra::tui::markdown::detail {
namespace {

constexpr std::string_view kTab = "    ";

constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kNamed = {{
    {"&amp;", "&"},
    {"&lt;", "<"},
    {"&gt;", ">"},
    {"&quot;", "\""},
    {"&apos;", "'"},
    {"&nbsp;", " "},
    {"&copy;", "©"},
    {"&reg;", "®"},
    {"&trade;", "™"},
    {"&hellip;", "…"},
    {"&mdash;", "—"},
    {"&ndash;", "–"},
}};

bool IsControl(unsigned char c) { return (c < 0x20 && c != '\n') || c == 0x7F; }

// U+0080..U+009F, encoded as C2 80..C2 9F; some terminals act on them.
bool IsC1At(std::string_view text, size_t i) {
  return static_cast<unsigned char>(text[i]) == 0xC2 && i + 1 < text.size() &&
         static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
         static_cast<unsigned char>(text[i + 1]) <= 0x9F;
}

bool AppendCodepoint(std::string& out, long codepoint) {
  // The range is tested before the cast, so a value too large for utf8proc_int32_t is refused
  // instead of being cut to another code point.
  if (codepoint <= 0 || codepoint > 0x10FFFF ||
      !utf8proc_codepoint_valid(static_cast<utf8proc_int32_t>(codepoint))) {
    return false;
  }
  // The line feed is refused here too, unlike in AppendSafe, so "&#10;" ends up appended as
  // written.
  if (codepoint < 0x20 || (codepoint >= 0x7F && codepoint < 0xA0)) return false;
  utf8proc_uint8_t buffer[4];
  auto n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(codepoint), buffer);
  out.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(n));
  return true;
}

bool AppendNumeric(std::string& out, std::string_view entity) {
  // "&#NNN;" or "&#xHHH;"
  if (entity.size() < 4 || entity[1] != '#' || entity.back() != ';') return false;
  // Drops the "&#" and the ";": the six bytes of "&#233;" leave "233".
  std::string_view digits = entity.substr(2, entity.size() - 3);
  int base = 10;
  if (!digits.empty() && (digits[0] == 'x' || digits[0] == 'X')) {
    base = 16;
    digits.remove_prefix(1);
  }
  long value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  // from_chars stops at the first character that is no digit and still reports success, so
  // "&#12a;" is caught only by comparing end.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return false;
  return AppendCodepoint(out, value);
}

}  // namespace

void AppendSafe(std::string& out, std::string_view text) {
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    bool c1 = IsC1At(text, i);
    if (!IsControl(c) && !c1) continue;
    out.append(text.substr(start, i - start));
    if (c == '\t') out.append(kTab);
    // A C1 control takes two bytes; without this step its second byte would stay behind as invalid
    // UTF-8.
    if (c1) ++i;
    start = i + 1;
  }
  out.append(text.substr(start));
}

void AppendEntity(std::string& out, std::string_view entity) {
  for (const auto& [name, value] : kNamed) {
    if (entity == name) {
      out.append(value);
      return;
    }
  }
  if (!AppendNumeric(out, entity)) AppendSafe(out, entity);
}

}  // namespace ondra::tui::markdown::detail
