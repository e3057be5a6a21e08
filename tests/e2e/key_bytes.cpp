/*
 * Turns key names into the byte sequences an xterm-like terminal sends. KeyBytes tries the fixed
 * table first, then ctrl with a letter, alt, and modified arrows, and falls back to the text
 * itself.
 */
#include "e2e/key_bytes.h"

#include <map>

namespace ondra::e2e {
namespace {

const std::map<std::string_view, std::string_view>& NamedKeys() {
  static const std::map<std::string_view, std::string_view> keys = {
      {"enter", "\r"},       {"tab", "\t"},         {"shift+tab", "\x1b[Z"}, {"esc", "\x1b"},
      {"backspace", "\x7f"}, {"up", "\x1b[A"},      {"down", "\x1b[B"},      {"right", "\x1b[C"},
      {"left", "\x1b[D"},    {"home", "\x1b[H"},    {"end", "\x1b[F"},       {"pgup", "\x1b[5~"},
      {"pgdown", "\x1b[6~"}, {"delete", "\x1b[3~"}, {"space", " "},
  };
  return keys;
}

// xterm's modified cursor keys: "\x1b[1;<1+bits>X".
std::string ModifiedArrow(std::string_view modifier, std::string_view arrow) {
  int bits = modifier == "shift" ? 1 : modifier == "alt" ? 2 : modifier == "ctrl" ? 4 : 0;
  auto plain = NamedKeys().find(arrow);
  // Only three-byte sequences such as "\x1b[A" can take a modifier here, which lets home and end
  // through but not pgup. An empty result means no such key.
  if (bits == 0 || plain == NamedKeys().end() || plain->second.size() != 3) return {};
  // For ctrl+up, 1 + 4 = 5 and the last byte is A, giving "\x1b[1;5A".
  return "\x1b[1;" + std::to_string(1 + bits) + std::string(1, plain->second.back());
}

}  // namespace

std::string KeyBytes(std::string_view name) {
  if (auto found = NamedKeys().find(name); found != NamedKeys().end()) {
    return std::string(found->second);
  }
  if (name.size() == 6 && name.substr(0, 5) == "ctrl+" && name[5] >= 'a' && name[5] <= 'z') {
    return std::string(1, static_cast<char>(name[5] - 'a' + 1));
  }
  if (name.size() > 4 && name.substr(0, 4) == "alt+") {
    // The rest is resolved as a key of its own: alt+x becomes escape and x, while a three-byte
    // cursor key gets the modifier form instead of a second escape.
    std::string rest = KeyBytes(name.substr(4));
    if (rest.size() == 3 && rest[0] == '\x1b') return ModifiedArrow("alt", name.substr(4));
    return "\x1b" + rest;
  }
  if (size_t plus = name.find('+'); plus != std::string_view::npos && plus > 0) {
    std::string arrow = ModifiedArrow(name.substr(0, plus), name.substr(plus + 1));
    if (!arrow.empty()) return arrow;
  }
  return std::string(name);
}

std::string PasteBytes(std::string_view text) {
  return "\x1b[200~" + std::string(text) + "\x1b[201~";
}

}  // namespace ondra::e2e
