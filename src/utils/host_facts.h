#pragma once

// What a host says of itself when asked over SSH: its account's rights and
// its size. One command runs a POSIX shell script on the host
// (FactsCommand); ParseHostFacts reads what it printed, which is outside
// input: a line not of the expected form is passed over, and values are
// cleaned before they are shown.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ondra::utils {

// More output than this is not read.
inline constexpr std::size_t kHostFactsMaxBytes = 64 * 1024;

struct HostFacts {
  std::optional<bool> root;  // the user's id is 0
  std::optional<bool> sudo;  // "sudo -n true" succeeded
  std::string os;            // PRETTY_NAME of /etc/os-release, cleaned
  std::optional<int> cores;  // processors online
  std::optional<std::uint64_t> memoryBytes;
  // Free space of "/" and "/opt", as df gives it; a folder that is missing
  // is left out.
  std::vector<std::pair<std::string, std::uint64_t>> freeBytes;
};

// FactsCommand is the command line that prints the facts. It is given to
// the user's login shell, so it calls /bin/sh itself, on one line with no
// quote inside its single quotes: csh and fish read it alike.
std::string FactsCommand();

HostFacts ParseHostFacts(std::string_view output);

// FactsLine is the facts as one line for people: "Debian GNU/Linux 12
// (bookworm), 2 cores, 7.8 GiB memory, free: / 20.1 GiB, /opt 20.1 GiB";
// what the host did not tell is left out.
std::string FactsLine(const HostFacts& facts);

// Bytes in words: "7.8 GiB", "512 MiB", "900 KiB".
std::string SizeWords(std::uint64_t bytes);

}  // namespace ondra::utils
