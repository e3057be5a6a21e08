/*
 * Reads version text into three numbers and a pre-release string, and puts such versions in order.
 * Parse works from the outside in: it drops a leading "v", cuts off the build part, then the
 * pre-release part, and splits what is left at its dots. Comparing goes through major, minor and
 * patch, and ComparePrerelease decides only when all three tie.
 */
#include "base/semver.h"

#include <charconv>

namespace ondra {
namespace {

bool ParseNumber(std::string_view part, unsigned long long& out) {
  // A lone 0 passes but 01 does not. An empty part, as in "1..2" or a bare "v", is refused here
  // too.
  if (part.empty() || (part.size() > 1 && part[0] == '0')) return false;
  auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
  // Both tests are needed: the error code catches a number too large for the type, the end pointer
  // catches trailing text such as "3x".
  return ec == std::errc() && end == part.data() + part.size();
}

// Gives one more part than there are separators, so empty text yields one empty part and not an
// empty list. The callers rely on this to refuse empty input.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? text.npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

bool ValidIdentifiers(std::string_view text) {
  for (auto id : Split(text, '.')) {
    if (id.empty()) return false;
    for (char c : id) {
      bool ok =
          (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
      if (!ok) return false;
    }
  }
  return true;
}

bool IsNumeric(std::string_view id) {
  return !id.empty() && id.find_first_not_of("0123456789") == std::string_view::npos;
}

// Pre-release precedence: identifiers compared left to right, numbers
// numerically and below text, a shorter list first when all else is equal.
std::strong_ordering ComparePrerelease(std::string_view a, std::string_view b) {
  if (a == b) return std::strong_ordering::equal;
  // An empty pre-release means a full release, which ranks above its own pre-releases: 1.0.0 comes
  // after 1.0.0-rc.1.
  if (a.empty()) return std::strong_ordering::greater;
  if (b.empty()) return std::strong_ordering::less;
  auto left = Split(a, '.');
  auto right = Split(b, '.');
  for (size_t i = 0; i < left.size() && i < right.size(); ++i) {
    bool ln = IsNumeric(left[i]), rn = IsNumeric(right[i]);
    if (ln && rn) {
      // Digits are compared as text, so the length decides first: 10 ranks above 9 though "1"
      // sorts before "9". No conversion means no overflow on long numbers.
      if (left[i].size() != right[i].size()) return left[i].size() <=> right[i].size();
      if (auto c = left[i].compare(right[i]); c != 0) return c <=> 0;
    } else if (ln != rn) {
      return ln ? std::strong_ordering::less : std::strong_ordering::greater;
    } else if (auto c = left[i].compare(right[i]); c != 0) {
      return c <=> 0;
    }
  }
  return left.size() <=> right.size();
}

}  // namespace

Result<SemVer> SemVer::Parse(std::string_view text) {
  std::string_view rest = text;
  if (!rest.empty() && (rest[0] == 'v' || rest[0] == 'V')) rest.remove_prefix(1);
  SemVer version;
  // The build part goes first because it may itself contain "-": in 1.2.3+a-b the dash must not
  // start a pre-release.
  if (auto plus = rest.find('+'); plus != rest.npos) {
    if (!ValidIdentifiers(rest.substr(plus + 1))) return Fail("invalid semantic version");
    rest = rest.substr(0, plus);
  }
  if (auto dash = rest.find('-'); dash != rest.npos) {
    version.prerelease_ = std::string(rest.substr(dash + 1));
    if (!ValidIdentifiers(version.prerelease_)) return Fail("invalid semantic version");
    rest = rest.substr(0, dash);
  }
  auto parts = Split(rest, '.');
  // This limit also keeps the index into fields below within its three entries.
  if (parts.size() > 3) return Fail("invalid semantic version");
  unsigned long long* fields[] = {&version.major_, &version.minor_, &version.patch_};
  for (size_t i = 0; i < parts.size(); ++i) {
    if (!ParseNumber(parts[i], *fields[i])) return Fail("invalid semantic version");
  }
  return version;
}

std::strong_ordering SemVer::operator<=>(const SemVer& other) const {
  if (auto c = major_ <=> other.major_; c != 0) return c;
  if (auto c = minor_ <=> other.minor_; c != 0) return c;
  if (auto c = patch_ <=> other.patch_; c != 0) return c;
  return ComparePrerelease(prerelease_, other.prerelease_);
}

}  // namespace ondra
