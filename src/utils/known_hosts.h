#pragma once

// OpenSSH's known_hosts file as a reader of it: which key it holds for a
// host, so that a server's key can be called known, unknown or changed,
// with the line that says so. Plain and hashed ("|1|salt|hash") host
// entries, patterns with '*' and '?', negations ('!'), "[host]:port" for a
// port other than 22, "@revoked" lines; "@cert-authority" lines name no
// host's own key and are passed over. Nothing is ever written.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"

namespace ondra::utils {

// A file larger than this is refused rather than read.
inline constexpr std::size_t kKnownHostsMaxBytes = std::size_t{8} << 20;

enum class HostKeyVerdict {
  Unknown,  // no key of this type for the host
  Matches,  // a line holds this very key
  Differs,  // a line holds another key of this type for the host
  Revoked,  // an "@revoked" line names this key
};

struct HostKeyLookup {
  HostKeyVerdict verdict = HostKeyVerdict::Unknown;
  int line = 0;  // the line that decided, counted from 1; 0 for Unknown
  // The key types the file knows for the host (each once, in file order).
  std::vector<std::string> knownTypes;
};

// KnownHostsName is how the file names a host on a port: the name itself
// on port 22, "[name]:port" on any other.
std::string KnownHostsName(std::string_view host, int port);

// LookUpHostKey reads the text of a known_hosts file for the key a host
// showed: its type ("ssh-ed25519") and its blob (the raw bytes the base64
// field holds). Lines it cannot read are passed over, as OpenSSH does.
// Error: the text is larger than kKnownHostsMaxBytes.
Result<HostKeyLookup> LookUpHostKey(std::string_view text, std::string_view host, int port,
                                    std::string_view keyType, std::string_view keyBlob);

}  // namespace ondra::utils
