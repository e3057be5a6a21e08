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

// The index of the byte a parse error points at.
std::size_t FaultIndex(const json::parse_error& error) {
  return error.byte > 0 ? error.byte - 1 : 0;
}

std::string NulByteError(std::string_view text, std::size_t at) {
  return fmt::format("syntax error at {}: unexpected NUL byte", LineAndColumn(text, at));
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
    return fmt::format("syntax error at {}: {}", LineAndColumn(text, FaultIndex(*parse)), kind);
  }
  // The library reports a number too large for a double as out of range,
  // quoting the number.
  if (dynamic_cast<const json::out_of_range*>(&error) != nullptr) return "number out of range";
  return fmt::format("invalid JSON (error {})", error.id);
}

Result<json> DecodeJson(std::string_view text, std::size_t maxBytes) {
  if (auto shape = CheckJsonShape(text, maxBytes); !shape) return Fail(shape.error());
  // The library stops at a NUL byte as at the end of the text: what follows
  // it would go unread, and the masker, which reads on, would see another
  // text than the one decoded. A fault found before the NUL is told as it is.
  const std::size_t nul = text.find('\0');
  try {
    json value = json::parse(text);
    if (nul != std::string_view::npos) return Fail(NulByteError(text, nul));
    return value;
  } catch (const json::parse_error& error) {
    if (nul != std::string_view::npos && FaultIndex(error) >= nul) {
      return Fail(NulByteError(text, nul));
    }
    return Fail(DescribeJsonError(error, text));
  } catch (const json::exception& error) {
    return Fail(DescribeJsonError(error, text));
  }
}

bool AcceptJson(std::string_view text, std::size_t maxBytes) {
  return CheckJsonShape(text, maxBytes) && text.find('\0') == std::string_view::npos &&
         json::accept(text);
}

}  // namespace ondra::utils
