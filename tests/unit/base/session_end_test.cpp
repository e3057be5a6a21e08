// Which Windows events end the program, and the session's end heard by the
// hidden window: wine cannot log a user off, so the window is sent the
// message the system sends then. Wine without a display makes no window at
// all and skips that case; with its null graphics driver
// (HKCU\Software\Wine\Drivers, Graphics=null) it runs.

#ifdef _WIN32

#include <windows.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "platform/signal_delivery.h"
#include "platform/signals.h"

namespace ondra::platform {
namespace {

struct EventCase {
  const char* name;
  std::optional<Signal> (*decide)();
  std::optional<Signal> signal;
};
void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }

class EndingEvents : public ::testing::TestWithParam<EventCase> {};

TEST_P(EndingEvents, MapToTheirSignal) { EXPECT_EQ(GetParam().decide(), GetParam().signal); }

INSTANTIATE_TEST_SUITE_P(
    Table, EndingEvents,
    ::testing::Values(
        EventCase{"CtrlC", [] { return ConsoleEventSignal(CTRL_C_EVENT); }, Signal::Interrupt},
        EventCase{"CtrlBreak", [] { return ConsoleEventSignal(CTRL_BREAK_EVENT); },
                  Signal::Interrupt},
        EventCase{"ConsoleClosed", [] { return ConsoleEventSignal(CTRL_CLOSE_EVENT); },
                  Signal::Terminate},
        EventCase{"LogOffEvent", [] { return ConsoleEventSignal(CTRL_LOGOFF_EVENT); },
                  Signal::Terminate},
        EventCase{"ShutDownEvent", [] { return ConsoleEventSignal(CTRL_SHUTDOWN_EVENT); },
                  Signal::Terminate},
        EventCase{"UnknownEvent", [] { return ConsoleEventSignal(77); }, std::nullopt},
        EventCase{"SessionEnds", [] { return SessionMessageSignal(WM_ENDSESSION, TRUE); },
                  Signal::Terminate},
        EventCase{"SessionEndCancelled", [] { return SessionMessageSignal(WM_ENDSESSION, FALSE); },
                  std::nullopt},
        EventCase{"SessionEndAsked", [] { return SessionMessageSignal(WM_QUERYENDSESSION, 0); },
                  std::nullopt},
        EventCase{"OtherMessage", [] { return SessionMessageSignal(WM_SIZE, TRUE); },
                  std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Whether this session can make a top-level window at all: wine without a
// display cannot (its null graphics driver can).
bool WindowsCanBeMade() {
  WNDCLASSW probeClass{};
  probeClass.lpfnWndProc = ::DefWindowProcW;
  probeClass.hInstance = ::GetModuleHandleW(nullptr);
  probeClass.lpszClassName = L"OndraWindowProbe";
  ::RegisterClassW(&probeClass);
  HWND probe = ::CreateWindowExW(0, probeClass.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 0, 0,
                                 nullptr, nullptr, probeClass.hInstance, nullptr);
  if (probe == nullptr) return false;
  ::DestroyWindow(probe);
  return true;
}

// The hidden window of this process, once the dispatcher has made it.
HWND SessionWindow() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    for (HWND window = ::FindWindowExW(nullptr, nullptr, kSessionWindowClass, nullptr);
         window != nullptr;
         window = ::FindWindowExW(nullptr, window, kSessionWindowClass, nullptr)) {
      DWORD process = 0;
      ::GetWindowThreadProcessId(window, &process);
      if (process == ::GetCurrentProcessId()) return window;
    }
    std::this_thread::yield();
  }
  return nullptr;
}

// A log-off reaches a subscriber as terminate before the window answers,
// so a run's record is written before the session may end the process.
TEST(SessionEnd, ALogOffIsATerminateDeliveredBeforeTheAnswer) {
  if (!WindowsCanBeMade()) GTEST_SKIP() << "this session cannot make windows";
  std::atomic<int> terminates{0};
  const int id = SubscribeSignals({Signal::Terminate}, [&](Signal) { ++terminates; });
  HWND window = SessionWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(::SendMessageW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
  EXPECT_EQ(terminates.load(), 0) << "asking is not ending";
  ::SendMessageW(window, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
  EXPECT_EQ(terminates.load(), 0) << "a cancelled end is no end";
  ::SendMessageW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
  EXPECT_EQ(terminates.load(), 1);
  UnsubscribeSignals(id);
}

}  // namespace
}  // namespace ondra::platform

#endif
