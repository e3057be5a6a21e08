// The look-up's time limit, the same on every system: it waits on a thread
// for LookupHost and holds no call of its own to the system.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/network.h"
#include "platform/network_limit.h"

namespace ondra::platform {
namespace {

// One look-up's answer, shared between the thread that asks the resolver
// and the caller, who may have stopped waiting for it.
struct PendingLookup {
  // Guards answer: the look-up thread writes it and the caller tests and takes it only while
  // holding this.
  std::mutex mutex;
  std::condition_variable done;
  // Empty until LookupHost has returned; a failed look-up fills it too, with its error.
  std::optional<Result<std::vector<std::string>>> answer;
};

struct SocketError {
  long code;
  const char* name;
  const char* words;
};

// The codes are written as plain numbers, so the table needs no Winsock header and builds on every
// system.
constexpr SocketError kSocketErrors[] = {
    {10004, "WSAEINTR", "the call was interrupted"},
    {10013, "WSAEACCES", "permission denied"},
    {10024, "WSAEMFILE", "too many open sockets"},
    {10035, "WSAEWOULDBLOCK", "the operation would block"},
    {10036, "WSAEINPROGRESS", "an operation is already in progress"},
    {10038, "WSAENOTSOCK", "not a socket"},
    {10047, "WSAEAFNOSUPPORT", "address family not supported"},
    {10048, "WSAEADDRINUSE", "address already in use"},
    {10049, "WSAEADDRNOTAVAIL", "address not available"},
    {10050, "WSAENETDOWN", "the network is down"},
    {10051, "WSAENETUNREACH", "network unreachable"},
    {10052, "WSAENETRESET", "the network dropped the connection"},
    {10053, "WSAECONNABORTED", "connection aborted"},
    {10054, "WSAECONNRESET", "connection reset by the other side"},
    {10055, "WSAENOBUFS", "no buffer space available"},
    {10060, "WSAETIMEDOUT", "connection timed out"},
    {10061, "WSAECONNREFUSED", "connection refused"},
    {10064, "WSAEHOSTDOWN", "host is down"},
    {10065, "WSAEHOSTUNREACH", "no route to host"},
    {10091, "WSASYSNOTREADY", "the network subsystem is not ready"},
    {10093, "WSANOTINITIALISED", "the network was not started"},
    {11001, "WSAHOST_NOT_FOUND", "host not found"},
    {11002, "WSATRY_AGAIN", "the name server did not answer; try again later"},
    {11003, "WSANO_RECOVERY", "the name server failed"},
    {11004, "WSANO_DATA", "the name has no address"},
};

}  // namespace

// For example, 10061 gives "connection refused (WSAECONNREFUSED 10061)".
std::string SocketErrorWords(long code) {
  for (const SocketError& known : kSocketErrors) {
    if (known.code == code) {
      return std::string(known.words) + " (" + known.name + " " + std::to_string(code) + ")";
    }
  }
  return "";
}

Result<std::vector<std::string>> LookupHostWithin(const std::string& host,
                                                  std::chrono::milliseconds limit) {
  // Shared ownership keeps the mutex and the condition alive for whichever side finishes last; on
  // this function's stack they would be gone when a late answer arrives.
  auto pending = std::make_shared<PendingLookup>();
  // host is captured by value, since the caller's string may no longer exist once the limit has
  // passed.
  std::thread([pending, host] {
    // The look-up runs before the lock is taken: wait_for must hold the mutex again to return, so
    // a lock held during the look-up would stretch the wait past the limit.
    auto answer = LookupHost(host);
    std::lock_guard lock(pending->mutex);
    pending->answer = std::move(answer);
    pending->done.notify_all();
  }).detach();
  std::unique_lock lock(pending->mutex);
  // The predicate covers an answer that came before the wait began as well as spurious wake-ups;
  // the wait yields false only if answer is still empty at the limit.
  if (!pending->done.wait_for(lock, limit, [&] { return pending->answer.has_value(); })) {
    return Fail(NoAnswerWithin(limit));
  }
  return std::move(*pending->answer);
}

}  // namespace ondra::platform

namespace ondra::platform {

// The connection is a local, so its destructor closes the socket on return.
Result<> ConnectWithin(const std::string& address, int port, std::chrono::milliseconds limit) {
  auto connection = OpenConnectionWithin(address, port, limit);
  if (!connection) return Fail(connection.error());
  return {};
}

}  // namespace ondra::platform
