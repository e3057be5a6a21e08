#pragma once

#include "platform/signals.h"

namespace ondra::platform {

// RaiseSignal hands a signal to the dispatcher as if the system had sent
// it, for events that reach the program by another road: the Windows
// console reports a resize among its input records, not as a signal.
void RaiseSignal(Signal signal);

}  // namespace ondra::platform
