#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/signal_delivery.h"
#include "platform/signals.h"
#include "platform/windows_support.h"

// The console's control events stand in for signals: ctrl+c and ctrl+break
// (when the console processes them, outside raw mode) are the interrupt;
// closing the console window, logging off and shutting down are terminate.
// A console program that has loaded user32 (this one does) never gets the
// log-off and shut-down events: the session's end reaches it only as
// window messages, so a hidden window of its own hears them. A resize
// comes from the console's input (see RaiseSignal). Hang-up has no Windows
// form.

namespace ondra::platform {

std::optional<Signal> ConsoleEventSignal(unsigned long event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      return Signal::Interrupt;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      return Signal::Terminate;
    default:
      return std::nullopt;
  }
}

std::optional<Signal> SessionMessageSignal(unsigned message, std::uintptr_t wParam) {
  // The question (WM_QUERYENDSESSION) is answered yes and changes nothing:
  // another program may still refuse. The end itself, unless cancelled, is
  // terminate.
  if (message == WM_ENDSESSION && wParam != FALSE) return Signal::Terminate;
  return std::nullopt;
}

namespace {

struct Subscriber {
  std::vector<Signal> signals;
  SignalHandler handler;
};

class Dispatcher {
 public:
  static Dispatcher& Get() {
    // Never destroyed: the console's handler thread may still call in while
    // static destructors run at exit.
    static Dispatcher* instance = new Dispatcher();
    return *instance;
  }

  int Subscribe(std::initializer_list<Signal> signals, SignalHandler handler) {
    std::lock_guard lock(mutex_);
    int id = nextId_++;
    subscribers_[id] = Subscriber{std::vector<Signal>(signals), std::move(handler)};
    for (Signal signal : signals) ++listeners_[signal];
    return id;
  }

  void Unsubscribe(int id) {
    // Waits for a delivery in progress, so the handler is not running once
    // this returns.
    std::lock_guard delivering(deliveryMutex_);
    std::lock_guard lock(mutex_);
    auto found = subscribers_.find(id);
    if (found == subscribers_.end()) return;
    for (Signal signal : found->second.signals) --listeners_[signal];
    subscribers_.erase(found);
  }

  bool Listened(Signal signal) {
    std::lock_guard lock(mutex_);
    return listeners_[signal] > 0;
  }

  // Post queues a delivery and gives its number; Delivered waits until the
  // dispatcher thread has run every delivery up to that number.
  unsigned long long Post(Signal signal) {
    std::lock_guard lock(mutex_);
    queue_.push_back(signal);
    changed_.notify_all();
    return ++posted_;
  }

  void WaitDelivered(unsigned long long number) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return delivered_ >= number; });
  }

 private:
  Dispatcher() {
    std::thread([this] { Loop(); }).detach();
    std::thread(SessionWindow).detach();
    ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
  }

  static BOOL WINAPI OnConsoleEvent(DWORD event) {
    const auto signal = ConsoleEventSignal(event);
    if (!signal) return FALSE;
    Dispatcher& dispatcher = Get();
    // Nobody listening: the system's own handling, which ends the process.
    if (!dispatcher.Listened(*signal)) return FALSE;
    const auto number = dispatcher.Post(*signal);
    if (*signal == Signal::Interrupt) return TRUE;
    // The process ends as soon as this returns from a close, log-off or
    // shut-down event, so it waits for the subscribers and then for the
    // program to finish and exit; the system ends it anyway after its
    // grace period.
    dispatcher.WaitDelivered(number);
    ::Sleep(INFINITE);
    return TRUE;
  }

  // The hidden window's thread: a top-level window (a message-only one
  // hears no broadcast) that is never shown, and its message loop.
  static void SessionWindow() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = OnSessionMessage;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kSessionWindowClass;
    if (::RegisterClassW(&windowClass) == 0) return;
    HWND window = ::CreateWindowExW(0, kSessionWindowClass, L"", WS_OVERLAPPED, 0, 0, 0, 0, nullptr,
                                    nullptr, windowClass.hInstance, nullptr);
    if (window == nullptr) return;
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
  }

  static LRESULT CALLBACK OnSessionMessage(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
    if (message == WM_QUERYENDSESSION) return TRUE;
    if (const auto signal = SessionMessageSignal(message, wParam)) {
      Dispatcher& dispatcher = Get();
      if (dispatcher.Listened(*signal)) {
        // The session may end the process once this returns: the
        // subscribers (the record of a run, the tool's end) are done first.
        dispatcher.WaitDelivered(dispatcher.Post(*signal));
      }
      return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
  }

  void Loop() {
    while (true) {
      Signal signal;
      unsigned long long number = 0;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !queue_.empty(); });
        signal = queue_.front();
        queue_.pop_front();
        number = delivered_ + 1;
      }
      Deliver(signal);
      std::lock_guard lock(mutex_);
      delivered_ = number;
      changed_.notify_all();
    }
  }

  void Deliver(Signal signal) {
    std::lock_guard delivering(deliveryMutex_);
    std::vector<SignalHandler> handlers;
    {
      std::lock_guard lock(mutex_);
      for (auto& [id, subscriber] : subscribers_) {
        for (Signal wanted : subscriber.signals) {
          if (wanted == signal) handlers.push_back(subscriber.handler);
        }
      }
    }
    for (auto& handler : handlers) handler(signal);
  }

  std::mutex mutex_;
  // Held while handlers run, so that Unsubscribe can wait for them.
  std::mutex deliveryMutex_;
  std::condition_variable changed_;
  std::deque<Signal> queue_;
  unsigned long long posted_ = 0;
  unsigned long long delivered_ = 0;
  int nextId_ = 1;
  std::map<int, Subscriber> subscribers_;
  std::map<Signal, int> listeners_;
};

}  // namespace

int SubscribeSignals(std::initializer_list<Signal> signals, SignalHandler handler) {
  return Dispatcher::Get().Subscribe(signals, std::move(handler));
}

void UnsubscribeSignals(int id) { Dispatcher::Get().Unsubscribe(id); }

int SignalNumber(Signal signal) {
  switch (signal) {
    case Signal::Terminate:
      return 15;
    case Signal::HangUp:
      return 1;
    case Signal::Interrupt:
      return 2;
    case Signal::WindowChange:
      return 28;
  }
  return 0;
}

void RaiseSignal(Signal signal) {
  Dispatcher& dispatcher = Dispatcher::Get();
  if (dispatcher.Listened(signal)) dispatcher.Post(signal);
}

}  // namespace ondra::platform
