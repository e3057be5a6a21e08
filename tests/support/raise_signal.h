#pragma once

// Asking the program to end as the system would. On POSIX a real signal;
// on Windows terminate and interrupt come as console control events, which
// a test cannot send to itself, so they are handed to the dispatcher as the
// console's handler hands them.

#include <csignal>

#include "platform/signal_delivery.h"

namespace ondra::testing {

inline void RaiseTerminate() {
#ifdef _WIN32
  platform::RaiseSignal(platform::Signal::Terminate);
#else
  std::raise(SIGTERM);
#endif
}

inline void RaiseInterrupt() {
#ifdef _WIN32
  platform::RaiseSignal(platform::Signal::Interrupt);
#else
  std::raise(SIGINT);
#endif
}

}  // namespace ondra::testing
