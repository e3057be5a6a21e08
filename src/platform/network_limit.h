#pragma once

// What the time-limited network steps answer when their limit passes, and
// the socket errors in words; kept to the platform layer.

#include <chrono>
#include <string>

#include "base/error.h"

namespace ondra::platform {

inline Error NoAnswerWithin(std::chrono::milliseconds limit) {
  return Error("no answer within " + std::to_string(limit.count()) + " ms");
}

// SocketErrorWords is the Windows socket error code (WSAE…, 10000 and up,
// and the look-up's 11001-11004) in words, with its name and number for
// whoever searches for it: the system's own message table may lack the
// socket codes (wine's does), and "system error 10065" tells a user
// nothing. Empty for a code it does not know.
std::string SocketErrorWords(long code);

}  // namespace ondra::platform
