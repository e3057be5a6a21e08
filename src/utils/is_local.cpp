/*
 * Decides whether a host name means this machine, first by comparing names and then by looking for
 * an address that both names resolve to.
 */
#include "utils/is_local.h"

#include <algorithm>

#include "platform/network.h"
#include "utils/log.h"

namespace ondra::utils {

bool IsLocal(const std::string& host) {
  // No name is no machine (Windows would resolve it to this one).
  if (host.empty()) return false;
  // An exact match needs no lookup. A failed Fqdn is not final: the address comparison still runs.
  if (auto fqdn = platform::Fqdn(); fqdn && *fqdn == host) return true;
  auto ownName = platform::Hostname();
  if (!ownName) {
    log::Debug("error getting hostname: {}", ownName.error().message());
    return false;
  }
  auto ownAddresses = platform::LookupHost(*ownName);
  if (!ownAddresses) {
    log::Debug("error resolving hostname: {}", ownAddresses.error().message());
    return false;
  }
  auto hostAddresses = platform::LookupHost(host);
  if (!hostAddresses) {
    log::Debug("error resolving host: {}", hostAddresses.error().message());
    return false;
  }
  return std::any_of(ownAddresses->begin(), ownAddresses->end(), [&](const std::string& own) {
    return std::find(hostAddresses->begin(), hostAddresses->end(), own) != hostAddresses->end();
  });
}

}  // namespace ondra::utils
