/*
 * Strips colour sequences from text in two strengths. AppendCleanString takes everything from an
 * escape to the next "m" and drops line ends and tabs as well, while WithoutColours accepts just
 * the bracketed numeric form. Both copy plain runs whole and jump over what they drop.
 */
#include "utils/clean_string.h"

#include <cctype>

namespace ondra::utils {
namespace {

constexpr char kEscape = '\x1b';

}  // namespace

void AppendCleanString(std::string& out, std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    // Plain runs are copied whole: most lines hold nothing to clean.
    std::size_t next = text.find_first_of("\x1b\n\r\t", i);
    if (next == std::string_view::npos) {
      out.append(text.substr(i));
      return;
    }
    out.append(text.substr(i, next - i));
    i = next + 1;
    if (text[next] != kEscape) continue;
    std::size_t end = text.find('m', next + 1);
    // An escape that no "m" ever ends is no colour sequence: keep it.
    if (end == std::string_view::npos) {
      // Scanning goes on right after the escape, so line ends and tabs in the remaining text are
      // still dropped.
      out += kEscape;
    } else {
      i = end + 1;
    }
  }
}

std::string WithoutColours(std::string_view text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t next = text.find(kEscape, i);
    if (next == std::string_view::npos) break;
    std::size_t end = next + 1;
    if (end < text.size() && text[end] == '[') {
      ++end;
      while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) != 0 ||
                                   text[end] == ';' || text[end] == ':')) {
        ++end;
      }
    }
    // ESC[1;31m and ESC[m count as colour; ESC[2K, a bare ESC followed by "m", and a sequence cut
    // off by the end of the text do not.
    bool colour = end > next + 1 && end < text.size() && text[end] == 'm';
    out.append(text.substr(i, next - i));
    if (colour) {
      i = end + 1;
    } else {
      out += kEscape;
      i = next + 1;
    }
  }
  out.append(text.substr(i));
  return out;
}

std::string cleanString(std::string_view text) {
  std::string cleaned;
  cleaned.reserve(text.size());
  AppendCleanString(cleaned, text);
  return cleaned;
}

}  // namespace ondra::utils
