/*
 * Checks typed text: names against patterns, text-area lines against a caller's predicate, and
 * numbers by parsing them. The line checks share one walk over the text and differ only in which
 * predicate result they collect. Each pattern is built on first use and then reused.
 */
#include "wizard/utils/validators.h"

#include <re2/re2.h>
#include <charconv>
#include <cstdint>
#include <system_error>

#include <fmt/format.h>

namespace ondra::wizard {

namespace {

constexpr size_t kMaxHostNameBytes = 253;

// The optional group allows a single character; with it, 1 + 61 + 1 gives the limit of 63.
const RE2& HostLabelPattern() {
  static const RE2 pattern("^[A-Za-z0-9]([-A-Za-z0-9]{0,61}[A-Za-z0-9])?$");
  return pattern;
}

// Both alternatives end at 32 characters: 1 + 31, or 1 + 30 and the "$".
const RE2& UsernamePattern() {
  static const RE2 pattern(R"(^[a-z_]([a-z0-9_-]{0,31}|[a-z0-9_-]{0,30}\$)$)");
  return pattern;
}

// Calls visit(line, number) for every non-empty line; numbers count the
// empty lines too.
template <typename Visit>
void ForEachNonEmptyLine(std::string_view text, Visit visit) {
  int number = 0;
  size_t start = 0;
  // Start may equal the size, which gives the empty line after a final newline its turn; the step
  // to end + 1 then ends the loop. For "a\n\nb" the visits are "a" as 1 and "b" as 3.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    ++number;
    std::string_view line = text.substr(start, end - start);
    if (!line.empty()) visit(line, number);
    start = end + 1;
  }
}

std::vector<std::string> LineNumbersWhere(const LinePredicate& predicate, std::string_view text,
                                          bool wanted) {
  std::vector<std::string> numbers;
  ForEachNonEmptyLine(text, [&](std::string_view line, int number) {
    if (predicate(line) == wanted) numbers.push_back(std::to_string(number));
  });
  return numbers;
}

}  // namespace

bool IsValidFQDN(std::string_view text) {
  if (text.empty() || text.size() > kMaxHostNameBytes) return false;
  if (text.find('.') == std::string_view::npos) return false;
  size_t start = 0;
  while (true) {
    size_t dot = text.find('.', start);
    std::string_view label =
        text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    // An empty label fails the pattern, so "a..b", ".a.b" and "a.b." are all refused.
    if (!RE2::FullMatch(re2::StringPiece(label.data(), label.size()), HostLabelPattern())) {
      return false;
    }
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}

bool IsValidUsername(std::string_view text) {
  return RE2::FullMatch(re2::StringPiece(text.data(), text.size()), UsernamePattern());
}

std::vector<std::string> InvalidLineNumbers(const LinePredicate& predicate, std::string_view text) {
  return LineNumbersWhere(predicate, text, false);
}

std::vector<std::string> ValidLineNumbers(const LinePredicate& predicate, std::string_view text) {
  return LineNumbersWhere(predicate, text, true);
}

std::vector<std::string> ValidateTextarea(const LinePredicate& predicate,
                                          const tui::widgets::TextArea& textArea) {
  return InvalidLineNumbers(predicate, textArea.Value());
}

// Returns the numbers of the lines that pass, not their text.
std::vector<std::string> GetValidCompilers(const LinePredicate& predicate,
                                           const tui::widgets::TextArea& textArea) {
  return ValidLineNumbers(predicate, textArea.Value());
}

Result<> DigitValidator(const std::string& text) {
  std::string_view digits = text;
  // from_chars takes a minus sign but not a plus sign; one sign at most.
  if (!digits.empty() && digits.front() == '+') {
    digits.remove_prefix(1);
    if (!digits.empty() && digits.front() == '-') digits = "+";  // never parses
  }
  int64_t value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // from_chars stops at the first character that does not fit, so "12a" yields 12 with end short
  // of the text, and is refused. On overflow it still passes over all the digits:
  // "9223372036854775808" is reported as out of range, but with an "x" after it as invalid syntax.
  bool whole = !digits.empty() && digits.front() != '+' && end == digits.data() + digits.size();
  if (ec == std::errc() && whole) return {};
  const char* cause =
      ec == std::errc::result_out_of_range && whole ? "value out of range" : "invalid syntax";
  // The message quotes the text as typed, including a plus sign removed above.
  return FailWrap("failed to convert string to integer",
                  Error(fmt::format("parsing \"{}\": {}", text, cause)));
}

}  // namespace ondra::wizard
