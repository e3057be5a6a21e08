// windows.h (through windows_support.h) comes before the headers built on it.
#include "platform/windows_support.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>

#include "platform/network.h"
#include "platform/network_limit.h"

namespace ondra::platform {
namespace {

// A socket error in words: ours for the socket codes, whose wording the
// system's message table may lack, the system's for any other.
std::string SocketErrorText(DWORD code) {
  // An empty text marks a code the table lacks, and the system's message is used instead.
  std::string words = SocketErrorWords(static_cast<long>(code));
  return words.empty() ? SystemErrorText(code) : words;
}

// Asks twice: the first call only reports the size needed, terminator included, and the second
// fills the buffer and sets size to the length without it. For "pc7" that is 4, then 3, so the
// resize drops the trailing null character.
Result<std::string> ComputerName(COMPUTER_NAME_FORMAT format) {
  DWORD size = 0;
  ::GetComputerNameExW(format, nullptr, &size);
  if (size == 0) return Fail("error getting host name");
  std::wstring name(size, L'\0');
  if (!::GetComputerNameExW(format, name.data(), &size)) return Fail("error getting host name");
  name.resize(size);
  return Narrow(name);
}

// Winsock is started once for the process and left running.
bool WinsockReady() {
  // Initialising a local static is thread-safe, which matters because LookupHostWithin calls
  // LookupHost on threads of its own. A failed start is remembered as well and not tried again.
  static const bool ready = [] {
    WSADATA data{};
    return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return ready;
}

}  // namespace

Result<std::string> Hostname() { return ComputerName(ComputerNameDnsHostname); }

// Falls back to the plain host name when the full name is unavailable or empty, so only a failing
// Hostname makes this fail.
Result<std::string> Fqdn() {
  auto host = Hostname();
  if (!host) return host;
  auto full = ComputerName(ComputerNameDnsFullyQualified);
  if (!full || full->empty()) return host;
  return full;
}

Result<std::vector<std::string>> LookupHost(const std::string& host) {
  if (!WinsockReady()) return Fail(fmt::format("lookup {}: network start-up failed", host));
  ADDRINFOW hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  ADDRINFOW* found = nullptr;
  // GetAddrInfoW returns its error directly. An unknown host "nas" gives 11001, hence "lookup nas:
  // host not found (WSAHOST_NOT_FOUND 11001)".
  const int code = ::GetAddrInfoW(Widen(host).c_str(), nullptr, &hints, &found);
  if (code != 0) return Fail(fmt::format("lookup {}: {}", host, SocketErrorText(code)));
  std::vector<std::string> addresses;
  for (ADDRINFOW* entry = found; entry != nullptr; entry = entry->ai_next) {
    wchar_t text[NI_MAXHOST] = {};
    // NI_NUMERICHOST turns the address into its digits, for both families alike, without asking a
    // name server. An entry that cannot be converted is left out and the others are kept.
    if (::GetNameInfoW(entry->ai_addr, static_cast<socklen_t>(entry->ai_addrlen), text, NI_MAXHOST,
                       nullptr, 0, NI_NUMERICHOST) != 0) {
      continue;
    }
    std::string address = Narrow(text);
    if (!address.empty() &&
        std::find(addresses.begin(), addresses.end(), address) == addresses.end()) {
      addresses.push_back(std::move(address));
    }
  }
  ::FreeAddrInfoW(found);
  return addresses;
}

Connection& Connection::operator=(Connection&& other) noexcept {
  if (this != &other) {
    // A socket is closed with closesocket, not CloseHandle. kNone is -1, the same value
    // INVALID_SOCKET has when converted to Native.
    if (native_ != kNone) ::closesocket(static_cast<SOCKET>(native_));
    native_ = other.Release();
  }
  return *this;
}

Connection::~Connection() {
  if (native_ != kNone) ::closesocket(static_cast<SOCKET>(native_));
}

Result<Connection> OpenConnectionWithin(const std::string& address, int port,
                                        std::chrono::milliseconds limit) {
  // Winsock must be started before the other socket calls here, or they fail with
  // WSANOTINITIALISED.
  if (!WinsockReady()) return Fail("network start-up failed");
  sockaddr_storage storage{};
  int length = 0;
  auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
  auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
  const std::wstring text = Widen(address);
  if (::InetPtonW(AF_INET, text.c_str(), &v4->sin_addr) == 1) {
    v4->sin_family = AF_INET;
    v4->sin_port = ::htons(static_cast<u_short>(port));
    length = sizeof *v4;
  } else if (::InetPtonW(AF_INET6, text.c_str(), &v6->sin6_addr) == 1) {
    v6->sin6_family = AF_INET6;
    v6->sin6_port = ::htons(static_cast<u_short>(port));
    length = sizeof *v6;
  } else {
    return Fail("not an IP address");
  }
  // The port was already narrowed to 16 bits above (65537 becomes 1), but an out-of-range one is
  // refused here before the address is used.
  if (port <= 0 || port > 65535) return Fail(fmt::format("no such port {}", port));
  const SOCKET handle = ::socket(storage.ss_family, SOCK_STREAM, IPPROTO_TCP);
  if (handle == INVALID_SOCKET) return Fail(SocketErrorText(::WSAGetLastError()));
  // From here on the Connection owns the handle, so the error returns below close it.
  Connection socket(static_cast<Connection::Native>(handle));
  // Not inherited by the tools this program starts.
  ::SetHandleInformation(reinterpret_cast<HANDLE>(handle), HANDLE_FLAG_INHERIT, 0);
  // Without non-blocking mode, connect itself would wait for as long as the system likes and the
  // limit would have no effect.
  u_long nonBlocking = 1;
  if (::ioctlsocket(handle, FIONBIO, &nonBlocking) != 0) {
    return Fail(SocketErrorText(::WSAGetLastError()));
  }
  if (::connect(handle, reinterpret_cast<sockaddr*>(&storage), length) == 0) return socket;
  // WSAEWOULDBLOCK is the normal answer of a non-blocking connect still under way; other codes are
  // final.
  if (::WSAGetLastError() != WSAEWOULDBLOCK) return Fail(SocketErrorText(::WSAGetLastError()));
  // select, not WSAPoll: older Windows never reports a refused connection
  // through WSAPoll, only its time-out. A failed connection shows in the
  // exception set.
  fd_set writable;
  fd_set failed;
  FD_ZERO(&writable);
  FD_ZERO(&failed);
  FD_SET(handle, &writable);
  FD_SET(handle, &failed);
  // select takes seconds and microseconds: 2500 ms becomes 2 s and 500000 µs.
  timeval wait{static_cast<long>(limit.count() / 1000),
               static_cast<long>(limit.count() % 1000) * 1000};
  // Winsock ignores the first argument, which elsewhere is the highest descriptor plus one. The
  // wait ends as soon as the socket appears in either set.
  const int ready = ::select(0, nullptr, &writable, &failed, &wait);
  if (ready == 0) return Fail(NoAnswerWithin(limit));
  if (ready == SOCKET_ERROR) return Fail(SocketErrorText(::WSAGetLastError()));
  // Which set the socket came back in is not examined: SO_ERROR holds the outcome for both, 0 for
  // connected or a code such as 10061 for refused.
  int code = 0;
  int size = sizeof code;
  if (::getsockopt(handle, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&code), &size) != 0) {
    return Fail(SocketErrorText(::WSAGetLastError()));
  }
  if (code != 0) return Fail(SocketErrorText(static_cast<DWORD>(code)));
  // Still in non-blocking mode, which whoever takes the connection has to allow for.
  return socket;
}

}  // namespace ondra::platform
