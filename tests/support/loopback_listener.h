#pragma once

// A TCP port on 127.0.0.1 for tests of "does something answer here": a
// listener on a port the system picks (connections wait in its queue, never
// accepted), and a port known to be closed (taken, then given back).
//
// Test support only: the system's sockets are used here directly.

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <stdexcept>

namespace ondra::testing {

class LoopbackListener {
 public:
  // backlog: connections the queue holds before further ones go unanswered.
  explicit LoopbackListener(const char* address = "127.0.0.1", int backlog = 16) {
#ifdef _WIN32
    WSADATA data;
    if (::WSAStartup(MAKEWORD(2, 2), &data) != 0) throw std::runtime_error("WSAStartup");
    using Length = int;
#else
    using Length = socklen_t;
#endif
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ == kNone) throw std::runtime_error("socket");
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = 0;
    ::inet_pton(AF_INET, address, &where.sin_addr);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0 ||
        ::listen(fd_, backlog) != 0) {
      Close();
      throw std::runtime_error("bind/listen");
    }
    Length size = sizeof where;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&where), &size);
    port_ = ntohs(where.sin_port);
  }
  ~LoopbackListener() { Close(); }
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  int Port() const { return port_; }
  void Close() {
#ifdef _WIN32
    if (fd_ != kNone) ::closesocket(fd_);
#else
    if (fd_ != kNone) ::close(fd_);
#endif
    fd_ = kNone;
  }

 private:
#ifdef _WIN32
  using Socket = SOCKET;
  static constexpr Socket kNone = INVALID_SOCKET;
#else
  using Socket = int;
  static constexpr Socket kNone = -1;
#endif
  Socket fd_ = kNone;
  int port_ = 0;
};

// ClosedPort is a loopback port that nothing listens on: one the system
// handed out and that was closed again.
inline int ClosedPort() {
  LoopbackListener listener;
  return listener.Port();
}

}  // namespace ondra::testing
