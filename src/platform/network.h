#pragma once

#include <chrono>
#include <cstdint>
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

// LookupHostWithin is LookupHost given at most `limit`: the system's
// resolver cannot be interrupted, so a look-up still going at the limit is
// left to finish on a thread of its own, and the answer is the error
// "no answer within N ms". Each call may leave one such thread behind until
// the resolver gives up.
Result<std::vector<std::string>> LookupHostWithin(const std::string& host,
                                                  std::chrono::milliseconds limit);

// Connection is an open TCP connection, closed when it goes out of scope
// unless it was handed on.
class Connection {
 public:
  using Native = std::intptr_t;  // a file descriptor, or a SOCKET on Windows
  static constexpr Native kNone = -1;

  explicit Connection(Native native) : native_(native) {}
  Connection(Connection&& other) noexcept : native_(other.Release()) {}
  Connection& operator=(Connection&& other) noexcept;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection();

  Native Get() const { return native_; }
  // Release hands the connection on: whoever takes it closes it.
  Native Release() {
    Native native = native_;
    native_ = kNone;
    return native;
  }

 private:
  Native native_;
};

// OpenConnectionWithin opens a TCP connection to an IP address text (IPv4
// or IPv6) and port. Errors: the system's reason ("Connection refused"), or
// "no answer within N ms" when the connection is neither made nor refused
// in time.
Result<Connection> OpenConnectionWithin(const std::string& address, int port,
                                        std::chrono::milliseconds limit);

// ConnectWithin opens a TCP connection to an IP address text (IPv4 or IPv6)
// and port, and closes it at once: it tells whether something answers
// there. Errors: the system's reason ("Connection refused"), or "no answer
// within N ms" when the connection is neither made nor refused in time.
Result<> ConnectWithin(const std::string& address, int port, std::chrono::milliseconds limit);

}  // namespace ondra::platform
