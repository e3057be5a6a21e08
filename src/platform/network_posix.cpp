/*
 * Resolves names through getaddrinfo and opens TCP connections with a time limit, using a
 * non-blocking connect followed by poll. Host names and address texts take separate paths:
 * LookupHost and Fqdn go through Resolve, while OpenConnectionWithin accepts only a numeric
 * address and so never waits for the resolver. A Connection owns its descriptor from the moment
 * the socket exists, so each early return closes it.
 */
#include "platform/network.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <system_error>

#include "platform/network_limit.h"

namespace ondra::platform {
namespace {

using AddrInfoPtr = std::unique_ptr<addrinfo, decltype(&freeaddrinfo)>;

// Asking for SOCK_STREAM alone keeps getaddrinfo from listing an address once per socket type. The
// result frees the whole list when it goes out of scope, so entries must not outlive it.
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

// Gives an empty text for a family other than IPv4 and IPv6, which LookupHost then skips.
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

std::string SystemReason(int code) {
  return std::error_code(code, std::system_category()).message();
}

}  // namespace

// The descriptor held so far is closed before the new one is taken over; without the self-check, a
// move onto itself would close the connection and keep nothing.
Connection& Connection::operator=(Connection&& other) noexcept {
  if (this != &other) {
    if (native_ != kNone) ::close(static_cast<int>(native_));
    native_ = other.Release();
  }
  return *this;
}

Connection::~Connection() {
  if (native_ != kNone) ::close(static_cast<int>(native_));
}

Result<std::string> Hostname() {
  // The call is told of one byte less than the array has, so the last byte stays zero and the name
  // is terminated even if it was cut short.
  char name[HOST_NAME_MAX + 1] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return Fail("error getting host name");
  return std::string(name);
}

Result<std::string> Fqdn() {
  auto host = Hostname();
  if (!host) return host;
  auto found = Resolve(*host, AI_CANONNAME);
  // A machine whose own name does not resolve still gets an answer: the plain host name.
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
    // A linear search keeps the resolver's order while dropping repeats.
    if (!text.empty() && std::find(addresses.begin(), addresses.end(), text) == addresses.end()) {
      addresses.push_back(std::move(text));
    }
  }
  return addresses;
}

Result<Connection> OpenConnectionWithin(const std::string& address, int port,
                                        std::chrono::milliseconds limit) {
  sockaddr_storage storage{};
  socklen_t length = 0;
  auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
  auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
  if (::inet_pton(AF_INET, address.c_str(), &v4->sin_addr) == 1) {
    v4->sin_family = AF_INET;
    v4->sin_port = htons(static_cast<std::uint16_t>(port));
    length = sizeof *v4;
  } else if (::inet_pton(AF_INET6, address.c_str(), &v6->sin6_addr) == 1) {
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(static_cast<std::uint16_t>(port));
    length = sizeof *v6;
  } else {
    return Fail("not an IP address");
  }
  // The casts above wrap an out-of-range port (65537 becomes 1), but this check returns before the
  // stored value is used.
  if (port <= 0 || port > 65535) return Fail(fmt::format("no such port {}", port));
  const int fd = ::socket(storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return Fail(SystemReason(errno));
  Connection socket(fd);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&storage), length) == 0) return socket;
  // EINPROGRESS means the connection is still being made; any other code is a final failure.
  if (errno != EINPROGRESS) return Fail(SystemReason(errno));
  // A fixed deadline keeps interruptions from extending the limit: with 500 ms and a signal after
  // 200, the next poll waits about 300, not 500 again.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  pollfd watch{fd, POLLOUT, 0};
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // A negative time-out would make poll wait without end.
    if (left.count() < 0) left = std::chrono::milliseconds(0);
    const int ready = ::poll(&watch, 1, static_cast<int>(left.count()));
    if (ready > 0) break;
    if (ready == 0) return Fail(NoAnswerWithin(limit));
    if (errno != EINTR) return Fail(SystemReason(errno));
  }
  // Readiness only says that the attempt has ended, since a refused connection wakes poll too;
  // SO_ERROR tells how it ended, 0 meaning connected.
  int code = 0;
  socklen_t size = sizeof code;
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &code, &size) != 0) {
    return Fail(SystemReason(errno));
  }
  if (code != 0) return Fail(SystemReason(code));
  // The socket is handed over still non-blocking, so its user must expect EAGAIN from reads and
  // writes.
  return socket;
}

}  // namespace ondra::platform
