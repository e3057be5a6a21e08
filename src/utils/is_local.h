#pragma once

#include <string>

namespace ondra::utils {

// IsLocal tells whether a host is this machine: its name equals this
// machine's FQDN exactly, or it shares an IP address with this machine's host
// name. Lookup failures are logged at debug level and answer no.
bool IsLocal(const std::string& host);

}  // namespace ondra::utils
