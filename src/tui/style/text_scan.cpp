#include "tui/style/text_scan.h"

#include <utf8proc.h>

namespace ondra::tui::style::detail {
namespace {

constexpr char kEsc = '\x1b';
constexpr utf8proc_int32_t kVariationSelector16 = 0xFE0F;

bool IsRegionalIndicator(utf8proc_int32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }

// CSI: ESC [ parameters/intermediates, then a final byte in 0x40..0x7E. A
// byte outside the printable range aborts the sequence (and is not part of
// it), so a broken sequence never swallows a line break.
size_t CsiLength(std::string_view text, size_t pos) {
  size_t i = pos + 2;
  while (i < text.size()) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c > 0x7E) break;
    ++i;
    if (c >= 0x40) break;
  }
  return i - pos;
}

// OSC and other strings: ended by BEL or ESC \; aborted, like CSI, by another
// control byte.
size_t StringSequenceLength(std::string_view text, size_t pos) {
  size_t i = pos + 2;
  while (i < text.size()) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c == '\a') return i + 1 - pos;
    if (c == kEsc) return i + 1 < text.size() && text[i + 1] == '\\' ? i + 2 - pos : i - pos;
    if (c < 0x20 || c == 0x7F) break;
    ++i;
  }
  return i - pos;
}

int CodepointWidth(utf8proc_int32_t c) {
  if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return 0;
  return utf8proc_charwidth(c);
}

}  // namespace

size_t EscapeLength(std::string_view text, size_t pos) {
  if (pos >= text.size() || text[pos] != kEsc) return 0;
  if (pos + 1 >= text.size()) return 1;
  switch (text[pos + 1]) {
    case '[':
      return CsiLength(text, pos);
    case ']':
    case 'P':
    case '_':
    case '^':
      return StringSequenceLength(text, pos);
    default: {
      // A lone ESC before a control byte (another ESC included) stands alone,
      // so it cannot join with a sequence that follows it.
      auto next = static_cast<unsigned char>(text[pos + 1]);
      return next < 0x20 || next > 0x7E ? 1 : 2;
    }
  }
}

bool IsSgr(std::string_view sequence) {
  return sequence.size() >= 3 && sequence[0] == kEsc && sequence[1] == '[' &&
         sequence.back() == 'm';
}

bool IsSgrReset(std::string_view sequence) { return sequence == "\x1b[m" || sequence == "\x1b[0m"; }

Cluster NextCluster(std::string_view text, size_t pos) {
  auto byte = static_cast<unsigned char>(text[pos]);
  bool nextIsAscii = pos + 1 >= text.size() || static_cast<unsigned char>(text[pos + 1]) < 0x80;
  if (byte < 0x80 && nextIsAscii) return {1, byte >= 0x20 && byte < 0x7F ? 1 : 0};

  auto* data = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  auto size = static_cast<utf8proc_ssize_t>(text.size());
  utf8proc_int32_t first = 0;
  utf8proc_ssize_t n =
      utf8proc_iterate(data + pos, size - static_cast<utf8proc_ssize_t>(pos), &first);
  if (n <= 0) return {1, 1};

  Cluster cluster{static_cast<size_t>(n), CodepointWidth(first)};
  utf8proc_int32_t previous = first;
  utf8proc_int32_t state = 0;
  int regionalIndicators = IsRegionalIndicator(first) ? 1 : 0;
  while (pos + cluster.length < text.size() && text[pos + cluster.length] != kEsc) {
    size_t at = pos + cluster.length;
    utf8proc_int32_t next = 0;
    utf8proc_ssize_t m =
        utf8proc_iterate(data + at, size - static_cast<utf8proc_ssize_t>(at), &next);
    if (m <= 0 || utf8proc_grapheme_break_stateful(previous, next, &state)) break;
    if (next == kVariationSelector16 && cluster.width > 0) cluster.width = 2;
    if (IsRegionalIndicator(next)) ++regionalIndicators;
    cluster.length += static_cast<size_t>(m);
    previous = next;
  }
  if (regionalIndicators == 2) cluster.width = 2;
  return cluster;
}

void SgrState::Apply(std::string_view sequence) {
  if (!IsSgr(sequence)) return;
  if (IsSgrReset(sequence)) {
    open_.clear();
    return;
  }
  // "ESC [ 0 ; 1 m" resets and then sets: what was open before is gone.
  if (sequence.substr(2, 2) == "0;" || sequence.substr(2, 1) == ";") open_.clear();
  open_.append(sequence);
}

}  // namespace ondra::tui::style::detail
