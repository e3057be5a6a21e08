#include "utils/compact_json.h"

#include <nlohmann/json.hpp>

#include "utils/json_input.h"
#include "utils/log.h"

namespace ondra::utils {
namespace {

using nlohmann::json;

Result<json> DecodeObject(std::string_view text) {
  auto decoded = DecodeJson(text);
  if (!decoded) return decoded;
  if (!decoded->is_object()) {
    return Fail(fmt::format("cannot decode {} into an object", decoded->type_name()));
  }
  return decoded;
}

bool IsInsignificant(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Compact copies the tokens of a JSON text without the white space between
// them; string literals are copied byte for byte, escapes included.
Result<std::string> Compact(std::string_view text) {
  std::string compact;
  compact.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (IsInsignificant(c)) continue;
    compact += c;
    if (c != '"') continue;
    for (++i;; ++i) {
      if (i >= text.size()) return Fail("unterminated string");
      compact += text[i];
      if (text[i] == '\\') {
        if (++i >= text.size()) return Fail("unterminated string");
        compact += text[i];
      } else if (text[i] == '"') {
        break;
      }
    }
  }
  return compact;
}

}  // namespace

Result<std::string> CompactObject(std::string_view text) {
  if (auto decoded = DecodeObject(text); !decoded) return Fail(decoded.error());
  auto compact = Compact(text);
  if (!compact) {
    log::Debug("Error compacting JSON: {}", compact.error().message());
    return std::string(text);
  }
  return std::move(*compact);
}

std::string CompactJSON(std::string_view text) {
  auto compact = CompactObject(text);
  if (!compact) log::Fatal("Error params isnt a JSON: {}", compact.error().message());
  return std::move(*compact);
}

Result<std::string> getJSONValue(std::string_view text, const std::string& key) {
  auto decoded = DecodeObject(text);
  if (!decoded) {
    log::Error("{}", decoded.error().message());
    return Fail("invalid JSON");
  }
  auto found = decoded->find(key);
  if (found == decoded->end() || found->is_null()) return Fail("JSON value not found");
  if (found->is_string()) return found->get<std::string>();
  return found->dump();
}

}  // namespace ondra::utils
