#include "utils/secret_mask.h"

#include <cctype>

namespace ondra::utils {
namespace {

constexpr std::string_view kConsolePasswordKey = "console_password";
constexpr std::string_view kPasswordFlag = "--password";
constexpr std::string_view kParamsFlag = "--params";

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::size_t SkipSpace(std::string_view text, std::size_t at) {
  while (at < text.size() && IsSpace(text[at])) ++at;
  return at;
}

// StringEnd gives the position just past the string literal starting at
// "at" (a quote), or the end of the text when it is not terminated.
std::size_t StringEnd(std::string_view text, std::size_t at) {
  for (std::size_t i = at + 1; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
    } else if (text[i] == '"') {
      return i + 1;
    }
  }
  return text.size();
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// DecodeKey turns a string literal into its text, enough to compare it with
// an ASCII key: "console\u005fpassword" is the same key.
std::string DecodeKey(std::string_view literal) {
  std::string key;
  std::string_view body = literal.substr(1, literal.size() >= 2 ? literal.size() - 2 : 0);
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (body[i] != '\\' || i + 1 >= body.size()) {
      key += body[i];
      continue;
    }
    char escaped = body[++i];
    if (escaped != 'u' || i + 4 >= body.size()) {
      key += escaped;
      continue;
    }
    int value = 0;
    for (std::size_t k = 1; k <= 4 && value >= 0; ++k) {
      int digit = HexValue(body[i + k]);
      value = digit < 0 ? -1 : value * 16 + digit;
    }
    key += value > 0 && value < 128 ? static_cast<char>(value) : '?';
    i += 4;
  }
  return key;
}

// ValueEnd gives the position just past the JSON value starting at "at":
// a string, a bracketed object or array, or a bare word or number.
std::size_t ValueEnd(std::string_view text, std::size_t at) {
  if (at >= text.size()) return at;
  if (text[at] == '"') return StringEnd(text, at);
  if (text[at] == '{' || text[at] == '[') {
    int depth = 0;
    for (std::size_t i = at; i < text.size(); ++i) {
      if (text[i] == '"') {
        i = StringEnd(text, i) - 1;
      } else if (text[i] == '{' || text[i] == '[') {
        ++depth;
      } else if ((text[i] == '}' || text[i] == ']') && --depth == 0) {
        return i + 1;
      }
    }
    return text.size();
  }
  std::size_t i = at;
  while (i < text.size() && text[i] != ',' && text[i] != '}' && text[i] != ']' &&
         !IsSpace(text[i])) {
    ++i;
  }
  return i;
}

}  // namespace

std::string MaskParams(std::string_view text) {
  std::string masked;
  masked.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '"') {
      masked += text[i++];
      continue;
    }
    std::size_t end = StringEnd(text, i);
    std::string_view literal = text.substr(i, end - i);
    masked += literal;
    i = end;
    std::size_t colon = SkipSpace(text, i);
    if (colon >= text.size() || text[colon] != ':' || DecodeKey(literal) != kConsolePasswordKey) {
      continue;
    }
    std::size_t value = SkipSpace(text, colon + 1);
    masked += text.substr(i, value - i);
    masked += '"';
    masked += kMaskedSecret;
    masked += '"';
    i = ValueEnd(text, value);
  }
  return masked;
}

std::vector<std::string> MaskArguments(const std::vector<std::string>& args) {
  std::vector<std::string> masked;
  masked.reserve(args.size());
  std::string_view previous;
  for (const auto& arg : args) {
    if (previous == kPasswordFlag) {
      masked.emplace_back(kMaskedSecret);
    } else if (previous == kParamsFlag) {
      masked.push_back(MaskParams(arg));
    } else if (arg.starts_with(std::string(kPasswordFlag) + "=")) {
      masked.push_back(std::string(kPasswordFlag) + "=" + std::string(kMaskedSecret));
    } else {
      masked.push_back(arg);
    }
    previous = arg;
  }
  return masked;
}

}  // namespace ondra::utils
