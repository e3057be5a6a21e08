#include "utils/json_input.h"

#include <algorithm>
#include <array>
#include <utility>

namespace ondra::utils {
namespace {

using nlohmann::json;

// Position of the byte at index "at" as a person finds it in an editor.
std::string LineAndColumn(std::string_view text, std::size_t at) {
  at = std::min(at, text.size());
  std::string_view before = text.substr(0, at);
  auto line = std::count(before.begin(), before.end(), '\n') + 1;
  auto lineStart = before.rfind('\n');
  std::size_t column = lineStart == std::string_view::npos ? at + 1 : at - lineStart;
  return fmt::format("line {}, column {}", line, column);
}

// The library's lexer messages (the part of its text before "; last read:",
// which is where the quoted input starts), each with the words we show.
constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kLexerFaults{{
    {"invalid string: missing closing quote", "unterminated string"},
    {"invalid string: control character", "unescaped control character in a string"},
    {"invalid string: forbidden character after backslash", "invalid escape in a string"},
    {"invalid string: '\\u' must be followed", "invalid \\u escape in a string"},
    {"invalid string: surrogate", "invalid surrogate pair in a string"},
    {"invalid string: ill-formed UTF-8", "invalid UTF-8 in a string"},
    {"invalid literal", "invalid literal"},
    {"invalid number", "invalid number"},
    {"invalid BOM", "invalid byte-order mark"},
}};

// The token names the parser puts after "unexpected ".
constexpr std::array<std::string_view, 12> kTokens{"'['",
                                                   "']'",
                                                   "'{'",
                                                   "'}'",
                                                   "':'",
                                                   "','",
                                                   "string literal",
                                                   "number literal",
                                                   "true literal",
                                                   "false literal",
                                                   "null literal",
                                                   "end of input"};

std::string_view ParseFaultKind(std::string_view message) {
  // Everything after the first "; last read:" may be input; only the part
  // before it is ever looked at.
  message = message.substr(0, message.find("; last read:"));
  for (const auto& [library, ours] : kLexerFaults) {
    if (message.find(library) != std::string_view::npos) return ours;
  }
  return "";
}

std::string UnexpectedToken(std::string_view message) {
  constexpr std::string_view kUnexpected = "- unexpected ";
  auto at = message.find(kUnexpected);
  if (at == std::string_view::npos || message.find("; last read:") != std::string_view::npos) {
    return "";
  }
  std::string_view rest = message.substr(at + kUnexpected.size());
  for (std::string_view token : kTokens) {
    if (rest.starts_with(token)) return fmt::format("unexpected {}", token);
  }
  return "";
}

}  // namespace

Result<> CheckJsonShape(std::string_view text, std::size_t maxBytes) {
  if (text.size() > maxBytes) {
    return Fail(
        fmt::format("JSON text of {} bytes is over the limit of {} bytes", text.size(), maxBytes));
  }
  std::size_t depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) {
        return Fail(fmt::format("JSON nested deeper than {} levels at {}", kMaxJsonDepth,
                                LineAndColumn(text, i)));
      }
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return {};
}

std::string DescribeJsonError(const json::exception& error, std::string_view text) {
  if (const auto* parse = dynamic_cast<const json::parse_error*>(&error)) {
    std::string_view message = parse->what();
    std::string kind(ParseFaultKind(message));
    if (kind.empty()) kind = UnexpectedToken(message);
    if (kind.empty()) kind = "invalid JSON";
    std::size_t at = parse->byte > 0 ? parse->byte - 1 : 0;
    return fmt::format("syntax error at {}: {}", LineAndColumn(text, at), kind);
  }
  // The library reports a number too large for a double as out of range,
  // quoting the number.
  if (dynamic_cast<const json::out_of_range*>(&error) != nullptr) return "number out of range";
  return fmt::format("invalid JSON (error {})", error.id);
}

Result<json> DecodeJson(std::string_view text, std::size_t maxBytes) {
  if (auto shape = CheckJsonShape(text, maxBytes); !shape) return Fail(shape.error());
  try {
    return json::parse(text);
  } catch (const json::exception& error) {
    return Fail(DescribeJsonError(error, text));
  }
}

}  // namespace ondra::utils
