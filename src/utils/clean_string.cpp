#include "utils/clean_string.h"

namespace ondra::utils {
namespace {

constexpr char kEscape = '\x1b';

std::string WithoutColourSequences(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == kEscape) {
      std::size_t end = text.find('m', i + 1);
      // An escape that no "m" ever ends is no colour sequence: keep it.
      if (end != std::string_view::npos) {
        i = end + 1;
        continue;
      }
    }
    kept += text[i++];
  }
  return kept;
}

}  // namespace

std::string cleanString(std::string_view text) {
  std::string cleaned;
  for (char c : WithoutColourSequences(text)) {
    if (c != '\n' && c != '\r' && c != '\t') cleaned += c;
  }
  return cleaned;
}

}  // namespace ondra::utils
