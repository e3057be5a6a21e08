/*
 * Builds the shell command that asks a host about itself, and turns the printed answer into facts
 * and then into words for people. Each line of the answer is a key, a blank and a value, so the
 * keys echoed by the script and those matched by the parser must change together. Facts without a
 * usable line stay unset, and the wording skips unset ones. Account rights are parsed too but do
 * not appear in the worded line.
 */
#include "utils/host_facts.h"

#include <charconv>

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace ondra::utils {
namespace {

constexpr std::size_t kLongestOs = 60;

// Accepts digits only, from first to last: "12 kB", "-1", an empty text and a value beyond 64 bits
// all give nothing.
std::optional<std::uint64_t> Number(std::string_view text) {
  std::uint64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
    return std::nullopt;
  }
  return value;
}

// Printable ASCII and whole UTF-8 sequences; control characters become '?'.
std::string Shown(std::string_view text, std::size_t longest) {
  std::string shown;
  for (char c : text) {
    if (shown.size() >= longest) {
      shown += "...";
      break;
    }
    const auto byte = static_cast<unsigned char>(c);
    shown += byte < 0x20 || byte == 0x7f ? '?' : c;
  }
  return shown;
}

// The size check keeps a lone quote from counting as both its own opening and closing one.
std::string_view Unquoted(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

}  // namespace

std::string FactsCommand() {
  return "/bin/sh -c '"
         "u=$(id -u); echo uid $u; "
         "if [ \"$u\" = 0 ]; then :; "
         "elif sudo -n true >/dev/null 2>&1 </dev/null; then echo sudo yes; else echo sudo no; fi; "
         "echo cores $(getconf _NPROCESSORS_ONLN 2>/dev/null); "
         "sed -n -e \"s/^MemTotal:[[:space:]]*\\([0-9]*\\) kB.*/memory \\1/p\" "
         "-e \"s/^PRETTY_NAME=/os /p\" /proc/meminfo /etc/os-release 2>/dev/null; "
         // df lists its folders in the order given, a missing one left out.
         "df -Pk / /opt 2>/dev/null | sed -n "
         "-e \"2s|^[^ ]*  *[0-9]*  *[0-9]*  *\\([0-9]*\\) .*|free / \\1|p\" "
         "-e \"3s|^[^ ]*  *[0-9]*  *[0-9]*  *\\([0-9]*\\) .*|free /opt \\1|p\""
         "'";
}

HostFacts ParseHostFacts(std::string_view output) {
  HostFacts facts;
  output = output.substr(0, kHostFactsMaxBytes);
  while (!output.empty()) {
    const std::size_t end = output.find('\n');
    std::string_view line = output.substr(0, end);
    // A last line without a line end is still parsed, and the emptied view then ends the loop.
    output = end == std::string_view::npos ? std::string_view() : output.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, blank);
    const std::string_view value = line.substr(blank + 1);
    if (key == "uid") {
      if (auto id = Number(value)) facts.root = *id == 0;
    } else if (key == "sudo") {
      if (value == "yes" || value == "no") facts.sudo = value == "yes";
    } else if (key == "cores") {
      // The upper bound keeps the cast to int in range.
      if (auto cores = Number(value); cores && *cores > 0 && *cores < 1u << 20) {
        facts.cores = static_cast<int>(*cores);
      }
    } else if (key == "memory") {
      // Below 2^53 KiB the product with 1024 stays under 2^63, so it cannot overflow.
      if (auto kib = Number(value); kib && *kib < (std::uint64_t{1} << 53)) {
        facts.memoryBytes = *kib * 1024;
      }
    } else if (key == "os") {
      facts.os = Shown(Unquoted(value), kLongestOs);
    } else if (key == "free") {
      const std::size_t split = value.find(' ');
      if (split == std::string_view::npos) continue;
      const std::string_view folder = value.substr(0, split);
      auto kib = Number(value.substr(split + 1));
      if ((folder == "/" || folder == "/opt") && kib && *kib < (std::uint64_t{1} << 53)) {
        facts.freeBytes.emplace_back(std::string(folder), *kib * 1024);
      }
    }
  }
  return facts;
}

std::string SizeWords(std::uint64_t bytes) {
  constexpr const char* kUnits[] = {"KiB", "MiB", "GiB", "TiB", "PiB"};
  double value = static_cast<double>(bytes) / 1024;
  std::size_t unit = 0;
  // For example, 8148000 KiB is divided twice, to about 7.77, and reads "7.8 GiB". The second
  // condition stops at the last unit, however large the value.
  while (value >= 1024 && unit + 1 < std::size(kUnits)) {
    value /= 1024;
    ++unit;
  }
  if (value >= 100 || unit == 0) return fmt::format("{:.0f} {}", value, kUnits[unit]);
  return fmt::format("{:.1f} {}", value, kUnits[unit]);
}

std::string FactsLine(const HostFacts& facts) {
  std::vector<std::string> parts;
  if (!facts.os.empty()) parts.push_back(facts.os);
  if (facts.cores)
    parts.push_back(fmt::format("{} core{}", *facts.cores, *facts.cores == 1 ? "" : "s"));
  if (facts.memoryBytes) parts.push_back(SizeWords(*facts.memoryBytes) + " memory");
  if (!facts.freeBytes.empty()) {
    std::string free = "free:";
    for (std::size_t i = 0; i < facts.freeBytes.size(); ++i) {
      // The blank comes from the format, so the first folder follows "free:" directly and later
      // ones follow a comma.
      free += fmt::format("{} {} {}", i == 0 ? "" : ",", facts.freeBytes[i].first,
                          SizeWords(facts.freeBytes[i].second));
    }
    parts.push_back(std::move(free));
  }
  return fmt::format("{}", fmt::join(parts, ", "));
}

}  // namespace ondra::utils
