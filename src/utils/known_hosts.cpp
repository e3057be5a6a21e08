/*
 * Searches known_hosts text for the key a server showed. LookUpHostKey walks the text line by
 * line, splits each entry into words with NextWord, and lets HostsFit decide whether the entry
 * covers the host, through wildcard patterns or a salted hash. It notes the first revoked,
 * matching and differing lines as it goes and settles the verdict only after the last one, so a
 * later line can still override an earlier one.
 */
#include "utils/known_hosts.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "platform/crypto.h"

namespace ondra::utils {
namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // The carriage return is stripped at the end only, so files with CRLF line ends read the same.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

// The next blank-separated word of text, taken off its front.
std::string_view NextWord(std::string_view& text) {
  text = Trimmed(text);
  // With nothing left the word is empty, which LookUpHostKey takes as a missing field.
  std::size_t end = 0;
  while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
  std::string_view word = text.substr(0, end);
  text.remove_prefix(end);
  return word;
}

bool IsBase64(std::string_view text) {
  // Also guards the padding loop, which reads up to two characters back from the end.
  if (text.empty() || text.size() % 4 != 0) return false;
  std::size_t padding = 0;
  while (padding < 2 && text[text.size() - 1 - padding] == '=') ++padding;
  // Padding is left out of the scan, so an '=' further forward is refused: "QQ==" passes, "Q=Q="
  // does not.
  for (std::size_t i = 0; i + padding < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (!std::isalnum(c) && c != '+' && c != '/') return false;
  }
  return true;
}

// Empty stands for text that does not decode, so callers must rule out an empty value before
// comparing.
std::string Decoded(std::string_view text) {
  if (!IsBase64(text)) return {};
  auto bytes = platform::Base64Decode(text);
  return bytes ? *bytes : std::string();
}

char Folded(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Whether name fits pattern, '*' standing for any run and '?' for any one
// character, letter case aside. Iterative, so no pattern costs more than
// its length times the name's.
bool Fits(std::string_view name, std::string_view pattern) {
  std::size_t n = 0, p = 0;
  std::size_t star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || Folded(pattern[p]) == Folded(name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (star != std::string_view::npos) {
      // On a mismatch the latest '*' swallows one more character and matching resumes after it.
      // For "abcb" against "*b", the first b fits but leaves "cb" over, so the star grows until it
      // covers "abc".
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool HashedFits(std::string_view name, std::string_view entry) {
  // "|1|" salt "|" hash, both base64.
  std::string_view rest = entry.substr(3);
  const std::size_t bar = rest.find('|');
  if (bar == std::string_view::npos) return false;
  const std::string salt = Decoded(rest.substr(0, bar));
  const std::string hash = Decoded(rest.substr(bar + 1));
  // An HMAC-SHA1 result is 20 bytes long; another length cannot match.
  if (salt.empty() || hash.size() != 20) return false;
  auto mac = platform::HmacSha1(salt, name);
  return mac && *mac == hash;
}

// A hashed entry is one name, not a comma list. In a plain list a negation wins wherever it
// stands: "*.lan,!db.lan" refuses db.lan although the first pattern fits.
bool HostsFit(std::string_view name, std::string_view hosts) {
  if (hosts.starts_with("|1|")) return HashedFits(name, hosts);
  bool fits = false;
  while (!hosts.empty()) {
    const std::size_t comma = hosts.find(',');
    std::string_view pattern = hosts.substr(0, comma);
    hosts = comma == std::string_view::npos ? std::string_view() : hosts.substr(comma + 1);
    const bool negated = pattern.starts_with('!');
    if (negated) pattern.remove_prefix(1);
    if (pattern.empty() || !Fits(name, pattern)) continue;
    if (negated) return false;
    fits = true;
  }
  return fits;
}

}  // namespace

std::string KnownHostsName(std::string_view host, int port) {
  if (port == 22) return std::string(host);
  return fmt::format("[{}]:{}", host, port);
}

Result<HostKeyLookup> LookUpHostKey(std::string_view text, std::string_view host, int port,
                                    std::string_view keyType, std::string_view keyBlob) {
  if (text.size() > kKnownHostsMaxBytes) {
    // The shift turns bytes into MiB: 8388608 becomes 8.
    return Fail(fmt::format("larger than {} MiB", kKnownHostsMaxBytes >> 20));
  }
  const std::string name = KnownHostsName(host, port);
  HostKeyLookup found;
  int matching = 0, differing = 0, revoked = 0;
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Counted before any line is skipped, so blank and comment lines keep the reported number true
    // to the file.
    ++number;
    line = Trimmed(line);
    if (line.empty() || line.front() == '#') continue;
    bool isRevoked = false;
    if (line.front() == '@') {
      const std::string_view marker = NextWord(line);
      if (marker != "@revoked") continue;  // a certificate authority, or unknown
      isRevoked = true;
    }
    const std::string_view hosts = NextWord(line);
    const std::string_view type = NextWord(line);
    const std::string_view blob = NextWord(line);
    if (hosts.empty() || type.empty() || blob.empty()) continue;
    if (isRevoked) {
      // An undecodable blob yields an empty string, which would equal an empty key.
      if (keyBlob.empty()) continue;
      // A revoked key is refused for every host that shows it.
      if (revoked == 0 && type == keyType && Decoded(blob) == keyBlob) revoked = number;
      continue;
    }
    if (!HostsFit(name, hosts)) continue;
    if (std::find(found.knownTypes.begin(), found.knownTypes.end(), type) ==
        found.knownTypes.end()) {
      found.knownTypes.emplace_back(type);
    }
    // Without a key, the lookup still collects the known types and the verdict stays Unknown.
    if (type != keyType || keyBlob.empty()) continue;
    if (Decoded(blob) == keyBlob) {
      if (matching == 0) matching = number;
    } else if (differing == 0) {
      differing = number;
    }
  }
  if (revoked != 0) {
    found.verdict = HostKeyVerdict::Revoked;
    found.line = revoked;
  } else if (matching != 0) {
    found.verdict = HostKeyVerdict::Matches;
    found.line = matching;
  } else if (differing != 0) {
    found.verdict = HostKeyVerdict::Differs;
    found.line = differing;
  }
  return found;
}

}  // namespace ondra::utils
