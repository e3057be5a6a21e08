#include "platform/network.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace ondra::platform {
namespace {

using AddrInfoPtr = std::unique_ptr<addrinfo, decltype(&freeaddrinfo)>;

Result<AddrInfoPtr> Resolve(const std::string& host, int flags) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = flags;
  addrinfo* found = nullptr;
  int code = ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
  if (code != 0) return Fail(fmt::format("lookup {}: {}", host, ::gai_strerror(code)));
  return AddrInfoPtr(found, &freeaddrinfo);
}

std::string AddressText(const sockaddr* address) {
  char text[INET6_ADDRSTRLEN] = {};
  if (address->sa_family == AF_INET) {
    auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
    ::inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
  } else if (address->sa_family == AF_INET6) {
    auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
    ::inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
  }
  return text;
}

}  // namespace

Result<std::string> Hostname() {
  char name[HOST_NAME_MAX + 1] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return Fail("error getting host name");
  return std::string(name);
}

Result<std::string> Fqdn() {
  auto host = Hostname();
  if (!host) return host;
  auto found = Resolve(*host, AI_CANONNAME);
  if (!found) return host;
  for (addrinfo* entry = found->get(); entry != nullptr; entry = entry->ai_next) {
    if (entry->ai_canonname != nullptr && *entry->ai_canonname != '\0') {
      return std::string(entry->ai_canonname);
    }
  }
  return host;
}

Result<std::vector<std::string>> LookupHost(const std::string& host) {
  auto found = Resolve(host, 0);
  if (!found) return Fail(found.error());
  std::vector<std::string> addresses;
  for (addrinfo* entry = found->get(); entry != nullptr; entry = entry->ai_next) {
    std::string text = AddressText(entry->ai_addr);
    if (!text.empty() && std::find(addresses.begin(), addresses.end(), text) == addresses.end()) {
      addresses.push_back(std::move(text));
    }
  }
  return addresses;
}

}  // namespace ondra::platform
