// Property of the secret masker: text built around a password that stands in
// a "console_password" value never shows the password after masking, however
// broken the text around it. For valid JSON the masked text must also decode
// to the original with every console_password value replaced, and a text
// without such a key must come back byte for byte.
//
// Input: byte 0 picks how the value opens after the key; the rest is split at
// the first 0 byte into the text before the key and the text after the
// password.
//
// And of the line masker: the password spelt with JSON escapes picked by
// byte 0 (each character as itself or as "\u00XX", Go's way for '&'), then
// quoted inside JSON strings up to twice, between the same two texts, is
// in no decoding of the masked line as deep as the masker reads.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "planted_password.h"
#include "utils/json_input.h"
#include "utils/secret_mask.h"

namespace {

using nlohmann::json;
using ondra::fuzz::kPlantedPassword;
using ondra::fuzz::ShowsPassword;

// Ways to reach the inside of the value from the end of the key.
constexpr std::array<std::string_view, 8> kValueOpenings{
    R"(:")", " : \"", R"(:[")", R"(:{"k":")", R"(:"x\")", ":\t\"", R"(:"\\)", R"(:[1,")"};

// MaskedTree is the decoded text with every console_password value replaced,
// as the masker promises. Depth is bounded by the shape check.
json MaskedTree(const json& value) {
  if (value.is_array()) {
    json out = json::array();
    for (const auto& item : value) out.push_back(MaskedTree(item));
    return out;
  }
  if (!value.is_object()) return value;
  json out = json::object();
  for (const auto& [key, item] : value.items()) {
    out[key] = key == "console_password" ? json(ondra::utils::kMaskedSecret) : MaskedTree(item);
  }
  return out;
}

// Walks every key and value as written, duplicates included (a decoded tree
// keeps only the last of a repeated key): are there console_password keys,
// and does the password stand anywhere outside their values?
class KeyWalk : public nlohmann::json_sax<json> {
 public:
  bool hasConsoleKey = false;
  bool passwordElsewhere = false;

  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(number_integer_t) override { return Value(); }
  bool number_unsigned(number_unsigned_t) override { return Value(); }
  bool number_float(number_float_t, const string_t&) override { return Value(); }
  bool string(string_t& text) override {
    if (!InConsoleValue() && ShowsPassword(text)) passwordElsewhere = true;
    return Value();
  }
  bool binary(binary_t&) override { return Value(); }
  bool start_object(std::size_t) override { return Open(true); }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(false); }
  bool end_array() override { return Close(); }
  bool key(string_t& name) override {
    if (name == "console_password") hasConsoleKey = true;
    if (!InConsoleValue() && ShowsPassword(name)) passwordElsewhere = true;
    pendingConsole_ = name == "console_password";
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  struct Level {
    bool object;
    bool console;  // the whole container is a console_password value
  };

  bool InConsoleValue() const {
    if (levels_.empty()) return false;
    return levels_.back().console || (levels_.back().object && pendingConsole_);
  }
  bool Value() {
    if (!levels_.empty() && levels_.back().object) pendingConsole_ = false;
    return true;
  }
  bool Open(bool object) {
    bool console = InConsoleValue();
    levels_.push_back({object, console});
    pendingConsole_ = false;
    return true;
  }
  bool Close() {
    levels_.pop_back();
    return Value();
  }

  std::vector<Level> levels_;
  bool pendingConsole_ = false;
};

// What the decoders accept: the library alone would take a text cut at a
// NUL byte.
bool IsValid(std::string_view text) { return ondra::utils::AcceptJson(text); }

void CheckParams(const std::string& text) {
  std::string masked = ondra::utils::MaskParams(text);
  if (!IsValid(text)) {
    if (masked != ondra::utils::kMaskedSecret) __builtin_trap();
    return;
  }
  KeyWalk walk;
  json::sax_parse(text, &walk);
  if (!walk.hasConsoleKey) {
    if (masked != text) __builtin_trap();
    return;
  }
  if (!json::accept(masked)) __builtin_trap();
  if (json::parse(masked) != MaskedTree(json::parse(text))) __builtin_trap();
  // The password may legitimately stand elsewhere: in a key, or in another
  // key's value when the planted key turned out to be part of another one.
  if (ShowsPassword(masked) && !walk.passwordElsewhere) __builtin_trap();
}

// "--user" keeps each flag apart from the one before it, whose value the
// masker would otherwise hide as a whole.
void CheckArguments(const std::string& text, const std::string& before) {
  std::vector<std::string> args{"--password", before, "--user", "--password=" + before, "--user",
                                "--params",   text,   "--user", "--params=" + text};
  auto masked = ondra::utils::MaskArguments(args);
  std::string params = ondra::utils::MaskParams(text);
  if (masked[1] != ondra::utils::kMaskedSecret) __builtin_trap();
  if (masked[3] != "--password=" + std::string(ondra::utils::kMaskedSecret)) __builtin_trap();
  if (masked[6] != params || masked[8] != "--params=" + params) __builtin_trap();
}

// One round of JSON escape decoding wherever escapes stand: the oracle for
// what a reader of the line may turn it into. Lone surrogates stay escaped.
std::string DecodeOnce(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 >= text.size()) {
      out += text[i];
      continue;
    }
    static constexpr std::string_view kShort = "\"\\/bfnrt", kMeaning = "\"\\/\b\f\n\r\t";
    if (auto which = kShort.find(text[i + 1]); which != std::string_view::npos) {
      out += kMeaning[which];
      ++i;
      continue;
    }
    // A \u escape, or a surrogate pair, is decoded by the library itself.
    for (std::size_t length : {12u, 6u}) {
      if (i + length > text.size() || text[i + 1] != 'u') continue;
      json decoded = json::parse("\"" + text.substr(i, length) + "\"", nullptr, false);
      if (decoded.is_string()) {
        out += decoded.get_ref<const std::string&>();
        i += length - 1;
        goto next;
      }
    }
    out += text[i];
  next:;
  }
  return out;
}

std::string EscapeInString(const std::string& text) {
  std::string quoted = json(text).dump();
  return quoted.substr(1, quoted.size() - 2);
}

void CheckLine(const std::string& before, const std::string& after, uint8_t pick) {
  const std::string password(kPlantedPassword);
  std::string spelt;
  for (std::size_t i = 0; i < password.size(); ++i) {
    if ((pick >> (i % 6)) & 1) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(password[i]));
      spelt += escaped;
    } else {
      spelt += password[i];
    }
  }
  for (int level = 0; level < pick >> 6 && level < 2; ++level) spelt = EscapeInString(spelt);
  std::string line = before + spelt + after;
  std::string view = ondra::utils::MaskKnownSecrets(line, ondra::utils::SecretForms(password));
  for (int round = 0; round <= 4; ++round) {
    if (view.find(password) != std::string::npos) __builtin_trap();
    view = DecodeOnce(view);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::string_view opening = kValueOpenings[data[0] % kValueOpenings.size()];
  std::string rest = ondra::fuzz::WithoutPasswordBytes(data + 1, size - 1);
  auto split = rest.find('\0');
  std::string before = rest.substr(0, split);
  std::string after = split == std::string::npos ? "" : rest.substr(split + 1);
  std::string text = before + "\"console_password\"" + std::string(opening) +
                     std::string(kPlantedPassword) + after;
  CheckParams(text);
  CheckArguments(text, before);
  CheckLine(before, after, data[0]);
  return 0;
}
