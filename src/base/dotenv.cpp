/*
 * Turns .env text into key and value pairs in the order of their lines. ParseDotEnv cuts off one
 * line at a time, splits it at its first "=", tests the key with ValidKey and hands the rest to
 * Value, which picks the quoting rule. Value and DoubleQuoted fail without knowing the line, so
 * ParseDotEnv adds its number. The first bad line ends the parse and no entries are returned.
 */
#include "base/dotenv.h"

#include <cctype>

namespace ondra {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool ValidKey(std::string_view key) {
  if (key.empty() || std::isdigit(static_cast<unsigned char>(key[0]))) return false;
  for (char c : key) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.') return false;
  }
  return true;
}

Result<std::string> DoubleQuoted(std::string_view body) {
  std::string value;
  for (size_t i = 0; i < body.size(); ++i) {
    char c = body[i];
    if (c == '"') {
      auto rest = Trim(body.substr(i + 1));
      if (!rest.empty() && rest[0] != '#') return Fail("unexpected text after closing quote");
      return value;
    }
    // The escaped character is consumed here, so \" adds a quote and never reaches the
    // closing-quote test above.
    if (c == '\\' && i + 1 < body.size()) {
      char next = body[++i];
      switch (next) {
        case 'n':
          value += '\n';
          break;
        case 't':
          value += '\t';
          break;
        case 'r':
          value += '\r';
          break;
        default:
          value += next;
      }
      continue;
    }
    value += c;
  }
  return Fail("unterminated double quote");
}

Result<std::string> Value(std::string_view raw) {
  raw = Trim(raw);
  if (raw.empty()) return std::string();
  if (raw[0] == '"') return DoubleQuoted(raw.substr(1));
  if (raw[0] == '\'') {
    auto end = raw.find('\'', 1);
    if (end == raw.npos) return Fail("unterminated single quote");
    return std::string(raw.substr(1, end - 1));
  }
  // The "#" needs a space before it: a#b stays whole, while "a #b" gives a.
  if (auto hash = raw.find(" #"); hash != raw.npos) raw = raw.substr(0, hash);
  return std::string(Trim(raw));
}

}  // namespace

Result<EnvEntries> ParseDotEnv(std::string_view text) {
  EnvEntries entries;
  int number = 0;
  while (!text.empty()) {
    auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line may have no newline. Without this test npos + 1 would wrap to 0 and the loop
    // would read the same text for ever.
    text = end == text.npos ? std::string_view() : text.substr(end + 1);
    // Counted before blank and comment lines are skipped, so the number matches the line in the
    // file.
    ++number;
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    if (line.substr(0, 7) == "export ") line = Trim(line.substr(7));
    auto eq = line.find('=');
    if (eq == line.npos) return Fail(fmt::format("line {}: expected KEY=VALUE", number));
    auto key = Trim(line.substr(0, eq));
    if (!ValidKey(key)) return Fail(fmt::format("line {}: invalid key \"{}\"", number, key));
    auto value = Value(line.substr(eq + 1));
    if (!value) return FailWrap(fmt::format("line {}", number), value.error());
    // A repeated key is kept as a second entry; nothing is merged here.
    entries.emplace_back(std::string(key), std::move(*value));
  }
  return entries;
}

}  // namespace ondra
