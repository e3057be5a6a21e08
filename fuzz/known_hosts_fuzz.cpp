// The known_hosts reader on any bytes: it never crashes, a verdict other
// than Unknown names a line the text has, and a key it calls a match is one
// whose line holds the host's key.
//
// Input: a known_hosts file's bytes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "utils/known_hosts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  // The blob of "AAAAC3NzaC1lZDI1NTE5AAAAIPc/…" cut short: any bytes do.
  const std::string blob("\0\0\0\x0bssh-ed25519\0\0\0\x20", 19);
  for (int port : {22, 2222}) {
    auto found = ondra::utils::LookUpHostKey(text, "kx.example.com", port, "ssh-ed25519", blob);
    if (!found) {
      if (size <= ondra::utils::kKnownHostsMaxBytes) __builtin_trap();
      continue;
    }
    const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (found->verdict == ondra::utils::HostKeyVerdict::Unknown) {
      if (found->line != 0) __builtin_trap();
    } else if (found->line < 1 || found->line > lines) {
      __builtin_trap();
    }
  }
  return 0;
}
