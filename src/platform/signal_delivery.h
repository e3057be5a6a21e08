#pragma once

#include <cstdint>
#include <optional>

#include "platform/signals.h"

namespace ondra::platform {

// RaiseSignal hands a signal to the dispatcher as if the system had sent
// it, for events that reach the program by another road: the Windows
// console reports a resize among its input records, not as a signal.
void RaiseSignal(Signal signal);

#ifdef _WIN32
// Which Windows events end the program as which signal: a console control
// event (CTRL_C_EVENT, CTRL_CLOSE_EVENT, …), and a window message of the
// session's end (WM_ENDSESSION that is not cancelled: log-off, shut-down).
// Nothing for the rest.
std::optional<Signal> ConsoleEventSignal(unsigned long event);
std::optional<Signal> SessionMessageSignal(unsigned message, std::uintptr_t wParam);
// The class of the hidden window that hears the session's end.
inline constexpr wchar_t kSessionWindowClass[] = L"OndraSessionEnd";
#endif

}  // namespace ondra::platform
