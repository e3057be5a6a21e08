#pragma once

#include <string>
#include <vector>

#include "base/error.h"

namespace ondra::platform {

// Hostname is this machine's name as the system reports it.
Result<std::string> Hostname();

// Fqdn is this machine's fully qualified domain name: the canonical name the
// resolver gives for the host name (often through /etc/hosts), else the host
// name itself.
Result<std::string> Fqdn();

// LookupHost resolves a host name to the texts of its IP addresses (IPv4 and
// IPv6, each once); an IP address text resolves to itself. May ask DNS.
Result<std::vector<std::string>> LookupHost(const std::string& host);

}  // namespace ondra::platform
