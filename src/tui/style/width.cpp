/*
 * Measures, cuts and strips terminal text in cells, not bytes. Measuring and cutting walk a line
 * the same way, stepping over whole escape sequences and then taking one grapheme cluster at a
 * time, so the width reported and the width cut to agree.
 */
#include <algorithm>

#include "tui/style/style.h"
#include "tui/style/text_scan.h"

namespace ondra::tui::style {
namespace {

int LineWidth(std::string_view line) {
  int width = 0;
  size_t pos = 0;
  while (pos < line.size()) {
    if (size_t escape = detail::EscapeLength(line, pos)) {
      pos += escape;
      continue;
    }
    auto cluster = detail::NextCluster(line, pos);
    width += cluster.width;
    pos += cluster.length;
  }
  return width;
}

void TruncateLine(std::string_view line, int width, std::string& out) {
  int used = 0;
  size_t pos = 0;
  bool cut = false;
  while (pos < line.size()) {
    if (size_t escape = detail::EscapeLength(line, pos)) {
      // Escapes after the cut are kept so that styles still get closed.
      out.append(line.substr(pos, escape));
      pos += escape;
      continue;
    }
    auto cluster = detail::NextCluster(line, pos);
    // Once set, cut stays set, so a narrow cluster cannot slip in after a wide one that did not
    // fit. With width 3, "ab", a two-cell emoji and "c" give "ab": 2 + 2 exceeds 3, and the "c" is
    // dropped too.
    if (!cut && used + cluster.width > width) cut = true;
    if (!cut) {
      out.append(line.substr(pos, cluster.length));
      used += cluster.width;
    }
    pos += cluster.length;
  }
}

}  // namespace

int Width(std::string_view text) {
  int widest = 0;
  detail::ForEachLine(text,
                      [&](std::string_view line) { widest = std::max(widest, LineWidth(line)); });
  return widest;
}

// Counts line breaks plus one, so empty text has height 1 and "a\n" has height 2.
int Height(std::string_view text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
}

std::string StripAnsi(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    size_t escape = detail::EscapeLength(text, pos);
    if (escape) {
      pos += escape;
      continue;
    }
    // Copies everything up to the next ESC in one go; no clusters are decoded, as widths play no
    // part here.
    size_t next = text.find('\x1b', pos);
    if (next == std::string_view::npos) next = text.size();
    out.append(text.substr(pos, next - pos));
    pos = next;
  }
  return out;
}

std::string Truncate(std::string_view text, int width) {
  std::string out;
  out.reserve(text.size());
  bool first = true;
  detail::ForEachLine(text, [&](std::string_view line) {
    if (!first) out.push_back('\n');
    first = false;
    TruncateLine(line, std::max(width, 0), out);
  });
  return out;
}

}  // namespace ondra::tui::style
