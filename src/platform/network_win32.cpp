// windows.h (through windows_support.h) comes before the headers built on it.
#include "platform/windows_support.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>

#include "platform/network.h"

namespace ondra::platform {
namespace {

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
  static const bool ready = [] {
    WSADATA data{};
    return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return ready;
}

}  // namespace

Result<std::string> Hostname() { return ComputerName(ComputerNameDnsHostname); }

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
  const int code = ::GetAddrInfoW(Widen(host).c_str(), nullptr, &hints, &found);
  if (code != 0) return Fail(fmt::format("lookup {}: {}", host, SystemErrorText(code)));
  std::vector<std::string> addresses;
  for (ADDRINFOW* entry = found; entry != nullptr; entry = entry->ai_next) {
    wchar_t text[NI_MAXHOST] = {};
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

}  // namespace ondra::platform
