#include "utils/secret_mask.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/unicode.h"
#include "utils/json_input.h"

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

// IsConsolePasswordKey compares a key literal of valid JSON with the key
// after decoding its escapes, so "console\u005fpassword" is the same key.
bool IsConsolePasswordKey(std::string_view literal) {
  std::string_view body = literal.substr(1, literal.size() - 2);
  if (body.find('\\') == std::string_view::npos) return body == kConsolePasswordKey;
  auto decoded = nlohmann::json::parse(literal, nullptr, false);
  return decoded.is_string() && decoded.get_ref<const std::string&>() == kConsolePasswordKey;
}

// ValueEnd gives the position just past the JSON value starting at "at":
// a string, a bracketed object or array, or a bare word or number. Exact only
// for valid JSON, which is all it is used on.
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

// ForEachConsolePassword calls found(start, end) for the value of every
// "console_password" key of a valid JSON text, in order.
template <typename Found>
void ForEachConsolePassword(std::string_view text, Found found) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '"') {
      ++i;
      continue;
    }
    std::size_t end = StringEnd(text, i);
    std::string_view literal = text.substr(i, end - i);
    i = end;
    // In valid JSON a string followed by a colon is a key.
    std::size_t colon = SkipSpace(text, i);
    if (colon >= text.size() || text[colon] != ':' || !IsConsolePasswordKey(literal)) continue;
    std::size_t value = SkipSpace(text, colon + 1);
    i = ValueEnd(text, value);
    found(value, i);
  }
}

// The body of a JSON string as the library writes it, without the quotes.
std::string JsonBody(std::string_view secret, bool asciiOnly) {
  std::string quoted = nlohmann::json(std::string(secret))
                           .dump(-1, ' ', asciiOnly, nlohmann::json::error_handler_t::replace);
  return quoted.substr(1, quoted.size() - 2);
}

void AddLongestFirst(std::vector<std::string>& secrets) {
  std::sort(secrets.begin(), secrets.end(), [](const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() > b.size() : a < b;
  });
  secrets.erase(std::unique(secrets.begin(), secrets.end()), secrets.end());
  std::erase(secrets, std::string());
}

// The console passwords of a parameters text, as written and decoded. A
// number is a password too, in its text as written and as an encoder
// writes it again ("1.50" comes back as "1.5"); a list or an object is no
// password anyone types, and is masked in the parameters only.
void AddConsolePasswords(std::string_view params, std::vector<std::string>& secrets) {
  if (!AcceptJson(params)) return;
  ForEachConsolePassword(params, [&](std::size_t value, std::size_t end) {
    std::string_view literal = params.substr(value, end - value);
    if (params[value] != '"') {
      auto number = nlohmann::json::parse(literal, nullptr, false);
      if (!number.is_number()) return;
      secrets.emplace_back(literal);
      secrets.push_back(number.dump());
      // The shortest text of its value, as Go writes a float: "90210.0"
      // comes back as "90210".
      if (number.is_number_float()) secrets.push_back(fmt::format("{}", number.get<double>()));
      return;
    }
    // As written, and as written inside another JSON string (a tool that
    // shows its request as JSON escapes the escapes again).
    for (auto& form : SecretForms(literal.substr(1, literal.size() - 2))) {
      secrets.push_back(std::move(form));
    }
    auto decoded = nlohmann::json::parse(literal, nullptr, false);
    if (!decoded.is_string()) return;
    for (auto& form : SecretForms(decoded.get_ref<const std::string&>())) {
      secrets.push_back(std::move(form));
    }
  });
}

// A part of a text: what one byte of its decoded form stands for.
struct Span {
  std::size_t begin;
  std::size_t end;
};

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The four hex digits after "\u" at `at` (the backslash), or -1.
long UnicodeEscape(std::string_view text, std::size_t at) {
  if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') return -1;
  long value = 0;
  for (std::size_t i = at + 2; i < at + 6; ++i) {
    int digit = HexValue(text[i]);
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

// The character the JSON escape at `at` stands for, appended to out, and
// the escape's length; 0 when no escape starts there (a lone surrogate
// included), and out is left as it was.
std::size_t DecodeOneEscape(std::string_view text, std::size_t at, std::string& out) {
  if (at + 1 >= text.size()) return 0;
  static constexpr std::string_view kShort = "\"\\/bfnrt";
  static constexpr std::string_view kMeaning = "\"\\/\b\f\n\r\t";
  if (auto which = kShort.find(text[at + 1]); which != std::string_view::npos) {
    out += kMeaning[which];
    return 2;
  }
  long code = UnicodeEscape(text, at);
  if (code < 0) return 0;
  if (code >= 0xDC00 && code <= 0xDFFF) return 0;
  if (code >= 0xD800 && code <= 0xDBFF) {
    long low = UnicodeEscape(text, at + 6);
    if (low < 0xDC00 || low > 0xDFFF) return 0;
    platform::AppendUtf8(out,
                         static_cast<char32_t>(0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00)));
    return 12;
  }
  platform::AppendUtf8(out, static_cast<char32_t>(code));
  return 6;
}

// DecodeEscapes gives text with every JSON escape turned into what it stands
// for, wherever it stands: a tool's line is no JSON as a whole, and where
// its strings begin no scanner can tell for sure. spans[i] is the part of
// text that byte i of the result comes from. Nothing when text has no escape.
bool DecodeEscapes(std::string_view text, std::string& out, std::vector<Span>& spans) {
  out.clear();
  spans.clear();
  bool decoded = false;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = text[i] == '\\' ? DecodeOneEscape(text, i, out) : 0;
    if (length == 0) {
      out += text[i];
      spans.push_back({i, i + 1});
      ++i;
      continue;
    }
    decoded = true;
    spans.resize(out.size(), Span{i, i + length});
    i += length;
  }
  return decoded;
}

// A JSON text inside a JSON string escapes its escapes again: a few rounds
// of decoding reach a password written inside a request the tool quotes.
constexpr int kEscapeRounds = 4;

// MaskEscapedSecrets masks the parts of text whose escapes, decoded once or
// more, spell a secret.
std::string MaskEscapedSecrets(std::string_view text, const std::vector<std::string>& secrets) {
  std::vector<Span> hits;
  std::string view(text), next;
  std::vector<Span> toText, spans;  // toText: byte of view -> part of text
  for (int round = 0; round < kEscapeRounds; ++round) {
    if (!DecodeEscapes(view, next, spans)) break;
    if (round > 0) {
      for (Span& span : spans) span = {toText[span.begin].begin, toText[span.end - 1].end};
    }
    toText.swap(spans);
    view.swap(next);
    for (const auto& secret : secrets) {
      if (secret.empty()) continue;
      for (std::size_t at = view.find(secret); at != std::string::npos;
           at = view.find(secret, at + 1)) {
        hits.push_back({toText[at].begin, toText[at + secret.size() - 1].end});
      }
    }
  }
  if (hits.empty()) return std::string(text);
  std::sort(hits.begin(), hits.end(),
            [](const Span& a, const Span& b) { return a.begin < b.begin; });
  std::string masked;
  std::size_t copied = 0;
  for (std::size_t i = 0; i < hits.size();) {
    Span merged = hits[i];
    for (++i; i < hits.size() && hits[i].begin < merged.end; ++i) {
      merged.end = std::max(merged.end, hits[i].end);
    }
    masked.append(text.substr(copied, merged.begin - copied));
    masked += kMaskedSecret;
    copied = merged.end;
  }
  masked.append(text.substr(copied));
  return masked;
}

}  // namespace

std::string MaskParams(std::string_view text) {
  // Where broken JSON ends a value is anyone's guess; guessing is how a
  // password leaks, so such a text is not shown at all. Nor is one that the
  // decoders refuse for its depth or size: its error says why.
  if (!AcceptJson(text)) {
    return std::string(kMaskedSecret);
  }
  return MaskCheckedParams(text);
}

std::string MaskCheckedParams(std::string_view text) {
  std::string masked;
  masked.reserve(text.size());
  std::size_t copied = 0;
  ForEachConsolePassword(text, [&](std::size_t value, std::size_t end) {
    masked.append(text.substr(copied, value - copied));
    masked += '"';
    masked += kMaskedSecret;
    masked += '"';
    copied = end;
  });
  masked.append(text.substr(copied));
  return masked;
}

std::vector<std::string> MaskArguments(const std::vector<std::string>& args) {
  const std::string passwordAssign = std::string(kPasswordFlag) + "=";
  const std::string paramsAssign = std::string(kParamsFlag) + "=";
  std::vector<std::string> masked;
  masked.reserve(args.size());
  std::string_view previous;
  for (const auto& arg : args) {
    if (previous == kPasswordFlag) {
      masked.emplace_back(kMaskedSecret);
    } else if (previous == kParamsFlag) {
      masked.push_back(MaskParams(arg));
    } else if (arg.starts_with(passwordAssign)) {
      masked.push_back(passwordAssign + std::string(kMaskedSecret));
    } else if (arg.starts_with(paramsAssign)) {
      masked.push_back(paramsAssign +
                       MaskParams(std::string_view(arg).substr(paramsAssign.size())));
    } else {
      masked.push_back(arg);
    }
    previous = arg;
  }
  return masked;
}

std::string MaskKnownSecrets(std::string_view text, const std::vector<std::string>& secrets) {
  std::string masked(text);
  for (const auto& secret : secrets) {
    if (secret.empty()) continue;
    std::size_t at = masked.find(secret);
    if (at == std::string::npos) continue;  // the usual case: no copy made
    std::string out;
    std::size_t from = 0;
    for (; at != std::string::npos; at = masked.find(secret, from)) {
      out.append(masked, from, at - from);
      out += kMaskedSecret;
      from = at + secret.size();
    }
    out.append(masked, from);
    masked = std::move(out);
  }
  if (masked.find('\\') == std::string::npos) return masked;
  return MaskEscapedSecrets(masked, secrets);
}

bool MayHoldSecret(std::string_view text, const std::vector<std::string>& secrets) {
  bool any = false;
  for (const auto& secret : secrets) {
    if (secret.empty()) continue;
    if (text.find(secret) != std::string_view::npos) return true;
    any = true;
  }
  return any && text.find('\\') != std::string_view::npos;
}

std::vector<std::string> SecretForms(std::string_view secret) {
  if (secret.empty()) return {};
  std::vector<std::string> forms{std::string(secret), JsonBody(secret, false),
                                 JsonBody(secret, true)};
  AddLongestFirst(forms);
  return forms;
}

std::vector<std::string> SecretsOfArguments(const std::vector<std::string>& args) {
  const std::string passwordAssign = std::string(kPasswordFlag) + "=";
  const std::string paramsAssign = std::string(kParamsFlag) + "=";
  std::vector<std::string> secrets;
  auto addForms = [&secrets](std::string_view secret) {
    for (auto& form : SecretForms(secret)) secrets.push_back(std::move(form));
  };
  std::string_view previous;
  for (const auto& arg : args) {
    std::string_view text = arg;
    if (previous == kPasswordFlag) {
      addForms(text);
    } else if (previous == kParamsFlag) {
      AddConsolePasswords(text, secrets);
    } else if (text.starts_with(passwordAssign)) {
      addForms(text.substr(passwordAssign.size()));
    } else if (text.starts_with(paramsAssign)) {
      AddConsolePasswords(text.substr(paramsAssign.size()), secrets);
    }
    previous = arg;
  }
  AddLongestFirst(secrets);
  return secrets;
}

}  // namespace ondra::utils
