#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for tests: serves files from memory,
// answers byte ranges, and misbehaves on request (an error status, a body
// cut short, a connection that never answers, a slow body). One thread
// accepts, one thread per connection answers; every connection is closed
// after one response. It records each request's path and headers.
//
//   LoopbackHttpServer server;
//   server.Serve("/pkg.deb", content);
//   server.Serve("/pkg.deb.sha256", {.status = 404});
//   auto url = server.Url("/pkg.deb");   // http://127.0.0.1:PORT/pkg.deb
//
// With a TlsIdentity (loopback_tls.h) it speaks HTTPS instead.
//
// Test support only: POSIX sockets are used here directly.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace ondra::testing {

class LoopbackHttpServer {
 public:
  enum class Mode {
    Normal,
    BreakHalfway,  // announces the whole length, sends half, closes
    Silent,        // reads the request and never sends a byte
    Slow,          // sends the body in chunks with a pause between them
  };

  struct Response {
    int status = 200;
    std::string body;
    Mode mode = Mode::Normal;
    std::size_t chunk = 4096;             // Slow: bytes per chunk
    std::chrono::milliseconds pause{50};  // Slow: pause between chunks
    bool ranges = true;                   // answers "Range: bytes=N-" with 206
  };

  // A response of that status and a short body.
  static Response Status(int status) {
    Response response;
    response.status = status;
    response.body = "status " + std::to_string(status) + "\n";
    return response;
  }

  struct Request {
    std::string method;
    std::string target;
    std::string headers;  // raw header lines, "Name: value\r\n" each
    std::string Header(const std::string& name) const {
      std::string lower = Lower(headers);
      std::string key = "\n" + Lower(name) + ":";
      auto at = ("\n" + lower).find(key);
      if (at == std::string::npos) return "";
      auto start = at + key.size() - 1;
      auto end = headers.find("\r\n", start);
      std::string value = headers.substr(start, end - start);
      while (!value.empty() && value.front() == ' ') value.erase(value.begin());
      return value;
    }
  };

  // tls: an SSL_CTX set up with the server's certificate and key, or null
  // for plain HTTP.
  explicit LoopbackHttpServer(std::shared_ptr<SSL_CTX> tls = nullptr) : tls_(std::move(tls)) {
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listen_ < 0) throw std::runtime_error("socket");
    int yes = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listen_, 16) != 0) {
      ::close(listen_);
      throw std::runtime_error("bind/listen");
    }
    socklen_t length = sizeof address;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { AcceptLoop(); });
  }

  ~LoopbackHttpServer() { Stop(); }
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  int port() const { return port_; }
  std::string Base() const {
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
  }
  std::string Url(const std::string& path) const { return Base() + path; }

  void Serve(const std::string& path, Response response) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(response);
  }
  void Serve(const std::string& path, const std::string& body) {
    Response response;
    response.body = body;
    Serve(path, std::move(response));
  }

  std::vector<Request> Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  std::vector<Request> RequestsFor(const std::string& path) const {
    std::vector<Request> found;
    for (const auto& request : Requests()) {
      if (request.target == path || request.target.ends_with(path)) found.push_back(request);
    }
    return found;
  }

  // Connections being answered right now (a Silent one counts until the
  // client goes away or the server stops).
  int OpenConnections() const { return open_.load(); }

  void Stop() {
    if (stopping_.exchange(true)) return;
    ::shutdown(listen_, SHUT_RDWR);
    if (acceptor_.joinable()) acceptor_.join();
    ::close(listen_);
    std::vector<std::thread> workers;
    {
      std::lock_guard lock(mutex_);
      workers.swap(workers_);
    }
    for (auto& worker : workers) worker.join();
  }

 private:
  static std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  }

  void AcceptLoop() {
    while (!stopping_) {
      pollfd waiting{listen_, POLLIN, 0};
      int ready = ::poll(&waiting, 1, 100);
      if (ready <= 0) continue;
      int client = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      ++open_;
      std::lock_guard lock(mutex_);
      workers_.emplace_back([this, client] {
        Connection connection{client, nullptr};
        if (tls_) {
          connection.ssl = SSL_new(tls_.get());
          SSL_set_fd(connection.ssl, client);
          if (SSL_accept(connection.ssl) == 1) Answer(connection);
          SSL_shutdown(connection.ssl);
          SSL_free(connection.ssl);
        } else {
          Answer(connection);
        }
        ::close(client);
        --open_;
      });
    }
  }

  // Waits up to the pause for the client to go away or the server to stop;
  // true when it is time to give up.
  bool Interrupted(int client, std::chrono::milliseconds pause) {
    auto end = std::chrono::steady_clock::now() + pause;
    while (std::chrono::steady_clock::now() < end) {
      if (stopping_) return true;
      pollfd peer{client, POLLIN | POLLRDHUP, 0};
      if (::poll(&peer, 1, 20) > 0 && (peer.revents & (POLLRDHUP | POLLHUP | POLLERR))) {
        return true;
      }
    }
    return stopping_;
  }

  struct Connection {
    int fd = -1;
    SSL* ssl = nullptr;
  };

  bool SendAll(const Connection& connection, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
      long count =
          connection.ssl
              ? SSL_write(connection.ssl, data.data() + sent, static_cast<int>(data.size() - sent))
              : ::send(connection.fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
      if (count <= 0) return false;
      sent += static_cast<std::size_t>(count);
    }
    return true;
  }

  void Answer(const Connection& connection) {
    const int client = connection.fd;
    std::string received;
    char buffer[4096];
    while (received.find("\r\n\r\n") == std::string::npos) {
      if (!connection.ssl || SSL_pending(connection.ssl) == 0) {
        pollfd peer{client, POLLIN, 0};
        if (::poll(&peer, 1, 100) <= 0) {
          if (stopping_) return;
          continue;
        }
      }
      long count = connection.ssl ? SSL_read(connection.ssl, buffer, sizeof buffer)
                                  : ::recv(client, buffer, sizeof buffer, 0);
      if (count <= 0) {
        if (connection.ssl &&
            SSL_get_error(connection.ssl, static_cast<int>(count)) == SSL_ERROR_WANT_READ) {
          continue;
        }
        return;
      }
      received.append(buffer, static_cast<std::size_t>(count));
      if (received.size() > 65536) return;
    }
    Request request;
    auto lineEnd = received.find("\r\n");
    std::string line = received.substr(0, lineEnd);
    auto space = line.find(' ');
    request.method = line.substr(0, space);
    request.target = line.substr(space + 1, line.rfind(' ') - space - 1);
    request.headers = received.substr(lineEnd + 2, received.find("\r\n\r\n") - lineEnd);
    // A proxy may send the absolute form; keep the path.
    if (request.target.starts_with("http://")) {
      auto slash = request.target.find('/', 7);
      request.target = slash == std::string::npos ? "/" : request.target.substr(slash);
    }
    Response response;
    bool found = false;
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(request);
      auto route = routes_.find(request.target);
      if (route != routes_.end()) {
        response = route->second;
        found = true;
      }
    }
    if (!found) {
      response.status = 404;
      response.body = "not found\n";
    }
    if (response.mode == Mode::Silent) {
      while (!Interrupted(client, std::chrono::milliseconds(1000))) {
      }
      return;
    }
    std::string body = response.body;
    int status = response.status;
    std::string extra;
    std::string range = request.Header("Range");
    if (status == 200 && response.ranges && range.starts_with("bytes=") && range.ends_with("-")) {
      std::size_t from = std::stoul(range.substr(6));
      if (from >= body.size()) {
        status = 416;
        extra = "Content-Range: bytes */" + std::to_string(body.size()) + "\r\n";
        body.clear();
      } else {
        status = 206;
        extra = "Content-Range: bytes " + std::to_string(from) + "-" +
                std::to_string(body.size() - 1) + "/" + std::to_string(body.size()) + "\r\n";
        body = body.substr(from);
      }
    }
    std::string head = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) + "\r\n" +
                       "Content-Length: " + std::to_string(body.size()) + "\r\n" +
                       "Connection: close\r\n" + extra + "\r\n";
    if (!SendAll(connection, head)) return;
    if (response.mode == Mode::BreakHalfway) {
      SendAll(connection, body.substr(0, body.size() / 2));
      return;
    }
    if (response.mode == Mode::Slow) {
      for (std::size_t at = 0; at < body.size(); at += response.chunk) {
        if (!SendAll(connection, body.substr(at, response.chunk))) return;
        if (at + response.chunk < body.size() && Interrupted(client, response.pause)) return;
      }
      return;
    }
    SendAll(connection, body);
  }

  static std::string Reason(int status) {
    switch (status) {
      case 200:
        return "OK";
      case 206:
        return "Partial Content";
      case 404:
        return "Not Found";
      case 416:
        return "Range Not Satisfiable";
      case 500:
        return "Internal Server Error";
      default:
        return "Status";
    }
  }

  std::shared_ptr<SSL_CTX> tls_;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> open_{0};
  std::thread acceptor_;
  mutable std::mutex mutex_;
  std::map<std::string, Response> routes_;
  std::vector<Request> requests_;
  std::vector<std::thread> workers_;
};

}  // namespace ondra::testing
