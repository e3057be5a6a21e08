#pragma once

// What the time-limited network steps answer when their limit passes; kept
// to the platform layer.

#include <chrono>
#include <string>

#include "base/error.h"

namespace ondra::platform {

inline Error NoAnswerWithin(std::chrono::milliseconds limit) {
  return Error("no answer within " + std::to_string(limit.count()) + " ms");
}

}  // namespace ondra::platform
