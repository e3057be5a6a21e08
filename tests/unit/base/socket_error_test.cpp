#include <gtest/gtest.h>

#include "platform/network_limit.h"

namespace ondra::platform {
namespace {

// A failed connection on Windows reaches the check's page as words: the
// system's message table may not know the socket codes at all.
TEST(SocketErrorWords, TheCodesAConnectionOrLookUpGivesAreWorded) {
  const std::pair<long, const char*> cases[] = {
      {10065, "no route to host (WSAEHOSTUNREACH 10065)"},
      {10061, "connection refused (WSAECONNREFUSED 10061)"},
      {10060, "connection timed out (WSAETIMEDOUT 10060)"},
      {10051, "network unreachable (WSAENETUNREACH 10051)"},
      {11001, "host not found (WSAHOST_NOT_FOUND 11001)"},
      {11002, "the name server did not answer; try again later (WSATRY_AGAIN 11002)"},
  };
  for (const auto& [code, words] : cases) EXPECT_EQ(SocketErrorWords(code), words) << code;
  // Any other code is left to the system's own wording.
  for (long code : {0L, 5L, 10000L, 10099L, 12000L}) EXPECT_EQ(SocketErrorWords(code), "") << code;
}

}  // namespace
}  // namespace ondra::platform
