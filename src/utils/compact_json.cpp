/*
 * Checks that a parameters text is a JSON object and derives the forms a plan run needs from it.
 * The decoded value serves for the check and for looking up a key, while the compact form is
 * copied from the original text, because dumping the decoded value would lose duplicate keys and
 * key order. CompactDecoded therefore has to run after DecodeObject has succeeded.
 */
#include "utils/compact_json.h"

#include <nlohmann/json.hpp>

#include "utils/json_input.h"
#include "utils/log.h"
#include "utils/secret_mask.h"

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

// These four are the white space JSON allows between tokens; isspace would also take form feeds
// and vertical tabs.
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
      // The character after a backslash is copied along with it, so an escaped quote does not end
      // the literal and the spaces after it are kept.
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

// CompactDecoded compacts a text that has decoded as an object.
std::string CompactDecoded(std::string_view text) {
  auto compact = Compact(text);
  if (!compact) {
    log::Debug("Error compacting JSON: {}", compact.error().message());
    // If compacting fails, the caller still gets a usable text, only with its white space left in.
    return std::string(text);
  }
  return std::move(*compact);
}

std::optional<std::string> ValueText(const json& object, const std::string& key) {
  auto found = object.find(key);
  if (found == object.end() || found->is_null()) return std::nullopt;
  // Dumping a string would add quotes: "h1" is given as h1, while 22 and true come out of dump
  // unchanged.
  if (found->is_string()) return found->get<std::string>();
  return found->dump();
}

}  // namespace

Result<std::string> CompactObject(std::string_view text) {
  if (auto decoded = DecodeObject(text); !decoded) return Fail(decoded.error());
  return CompactDecoded(text);
}

Result<PlanParams> ReadPlanParams(std::string_view text) {
  auto decoded = DecodeObject(text);
  if (!decoded) return Fail(decoded.error());
  return PlanParams{CompactDecoded(text), MaskCheckedParams(text),
                    ValueText(*decoded, "primary_host")};
}

std::string CompactJSON(std::string_view text) {
  auto compact = CompactObject(text);
  // Fatal ends the process, so compact holds a value when it is dereferenced below.
  if (!compact) log::Fatal("Error params isnt a JSON: {}", compact.error().message());
  return std::move(*compact);
}

Result<std::string> getJSONValue(std::string_view text, const std::string& key) {
  auto decoded = DecodeObject(text);
  if (!decoded) {
    log::Error("{}", decoded.error().message());
    return Fail("invalid JSON");
  }
  auto value = ValueText(*decoded, key);
  if (!value) return Fail("JSON value not found");
  return std::move(*value);
}

}  // namespace ondra::utils
