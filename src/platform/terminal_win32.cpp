#include <io.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/console.h"
#include "platform/console_keys.h"
#include "platform/signal_delivery.h"
#include "platform/terminal.h"
#include "platform/windows_support.h"

// The Windows console: frames written as cells into the console's buffer
// (its escape-sequence processing is not exact everywhere: wine's breaks
// rows and leaves old text behind), other output with virtual-terminal
// processing, so the same escape sequences as on Linux work; input read as console
// records (keys with virtual-key codes, resizes) and turned into the bytes
// a terminal would have sent, so the same decoder reads them.

namespace ondra::platform {
namespace {

// Plain globals, so that RestoreTerminal may run from a crash handler.
std::atomic<bool> modeActive{false};
std::atomic<bool> releasedForExit{false};
bool altScreenOn = false;
std::atomic<bool> cellsOutput{false};
std::atomic<std::uint16_t> defaultAttributes{kCellForegroundRed | kCellForegroundGreen |
                                             kCellForegroundBlue};
DWORD savedInputMode = 0;
DWORD savedOutputMode = 0;
UINT savedOutputCodePage = 0;
LPTOP_LEVEL_EXCEPTION_FILTER previousFilter = nullptr;
// ctrl+c pressed while in our mode but reported as a control event (wine's
// console does so even with processed input off), kept to be read as the
// key; the event wakes a waiting read.
std::atomic<int> pendingCtrlC{0};
HANDLE ctrlCArrived = nullptr;
void (*previousAbortHandler)(int) = SIG_DFL;

HANDLE Input() { return ::GetStdHandle(STD_INPUT_HANDLE); }
HANDLE Output() { return ::GetStdHandle(STD_OUTPUT_HANDLE); }

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return ::GetConsoleMode(handle, &mode) != 0;
}

// WriteBytes sends UTF-8 to standard output whole. To a console it goes as
// UTF-16 through WriteConsoleW, which needs no code page to be right; to a
// pipe or a file as the bytes themselves.
void WriteBytes(std::string_view bytes) {
  const HANDLE out = Output();
  if (IsConsole(out)) {
    std::wstring wide = Widen(bytes);
    std::wstring_view left = wide;
    while (!left.empty()) {
      DWORD written = 0;
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(left.size(), 1u << 20));
      if (!::WriteConsoleW(out, left.data(), chunk, &written, nullptr) || written == 0) return;
      left.remove_prefix(written);
    }
    return;
  }
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    if (!::WriteFile(out, bytes.data(), chunk, &written, nullptr) || written == 0) return;
    bytes.remove_prefix(written);
  }
}

// WriteAscii sends a short fixed sequence with no allocation, as a crash
// handler may; a console with escape processing takes bytes as they are.
void WriteAscii(std::string_view bytes) {
  DWORD written = 0;
  ::WriteFile(Output(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

LONG WINAPI OnCrash(EXCEPTION_POINTERS* exception) {
  RestoreTerminal();
  return previousFilter != nullptr ? previousFilter(exception) : EXCEPTION_CONTINUE_SEARCH;
}

void OnAbort(int number) {
  RestoreTerminal();
  std::signal(number, SIG_DFL);
  std::raise(number);
}

void InstallCrashHandlers() {
  previousFilter = ::SetUnhandledExceptionFilter(OnCrash);
  previousAbortHandler = std::signal(SIGABRT, OnAbort);
}

void RemoveCrashHandlers() {
  ::SetUnhandledExceptionFilter(previousFilter);
  std::signal(SIGABRT, previousAbortHandler == SIG_ERR ? SIG_DFL : previousAbortHandler);
}

BOOL WINAPI OnControlWhileRaw(DWORD event) {
  if (event != CTRL_C_EVENT || !modeActive.load()) return FALSE;
  ++pendingCtrlC;
  ::SetEvent(ctrlCArrived);
  return TRUE;
}

bool GiveTerminalBack() {
  if (!modeActive.exchange(false)) return false;
  cellsOutput.store(false);
  WriteAscii("\x1b[?2004l\x1b[?25h");
  if (altScreenOn) WriteAscii("\x1b[?1049l");
  ::SetConsoleMode(Input(), savedInputMode);
  ::SetConsoleMode(Output(), savedOutputMode);
  if (savedOutputCodePage != 0) ::SetConsoleOutputCP(savedOutputCodePage);
  ::SetConsoleCtrlHandler(OnControlWhileRaw, FALSE);
  RemoveCrashHandlers();
  return true;
}

// ConsoleInput reads the console's input records, waiting on the console
// and a stop event together.
class ConsoleInput final : public InputSource {
 public:
  ConsoleInput() : stop_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

  Status Read(std::string& buffer, std::chrono::milliseconds timeout) override {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
      if (stopped_) return Status::Stopped;
      // Not every console reports a resize among its input (wine's on a
      // terminal does not), so the size is also looked at between waits.
      NoticeResize();
      DWORD wait = kSizeCheckInterval;
      bool last = false;
      if (timeout.count() >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        const auto ms = std::max<std::chrono::milliseconds::rep>(left.count(), 0);
        last = ms <= kSizeCheckInterval;
        wait = static_cast<DWORD>(std::min<std::chrono::milliseconds::rep>(ms, kSizeCheckInterval));
      }
      if (TakeCtrlC(buffer)) return Status::Data;
      const HANDLE handles[3] = {stop_.Get(), Input(), ctrlCArrived};
      const DWORD count = ctrlCArrived != nullptr ? 3 : 2;
      const DWORD woken = ::WaitForMultipleObjects(count, handles, FALSE, wait);
      if (woken == WAIT_OBJECT_0) return Status::Stopped;
      if (woken == WAIT_TIMEOUT) {
        if (last) return Status::Timeout;
        continue;
      }
      if (woken == WAIT_OBJECT_0 + 2) continue;
      if (woken != WAIT_OBJECT_0 + 1) return Status::Closed;
      DWORD pending = 0;
      if (!::GetNumberOfConsoleInputEvents(Input(), &pending)) return Status::Closed;
      if (pending == 0) continue;
      INPUT_RECORD records[128];
      DWORD got = 0;
      if (!::ReadConsoleInputW(Input(), records, std::min<DWORD>(pending, 128), &got)) {
        return Status::Closed;
      }
      const std::size_t before = buffer.size();
      for (DWORD i = 0; i < got; ++i) Take(records[i], buffer);
      if (buffer.size() > before) return Status::Data;
      if (timeout.count() >= 0 && std::chrono::steady_clock::now() >= deadline) {
        return Status::Timeout;
      }
    }
  }

  void Stop() override {
    stopped_ = true;
    ::SetEvent(stop_.Get());
  }

 private:
  static constexpr DWORD kSizeCheckInterval = 250;

  void NoticeResize() {
    const TerminalSize now = GetTerminalSize();
    if (now.width == size_.width && now.height == size_.height) return;
    size_ = now;
    RaiseSignal(Signal::WindowChange);
  }

  static bool TakeCtrlC(std::string& buffer) {
    const int count = pendingCtrlC.exchange(0);
    buffer.append(static_cast<std::size_t>(count), '\x03');
    return count > 0;
  }

  void Take(const INPUT_RECORD& record, std::string& buffer) {
    if (record.EventType == KEY_EVENT) {
      const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
      ConsoleKeyRecord translated;
      translated.keyDown = key.bKeyDown != 0;
      translated.repeatCount = key.wRepeatCount;
      translated.virtualKey = key.wVirtualKeyCode;
      translated.character = static_cast<char16_t>(key.uChar.UnicodeChar);
      translated.controlKeyState = key.dwControlKeyState;
      translator_.Translate(translated, buffer);
    } else if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
      // What SIGWINCH tells on Linux; the new size is read as usual.
      size_ = GetTerminalSize();
      RaiseSignal(Signal::WindowChange);
    }
  }

  OwnedHandle stop_;
  std::atomic<bool> stopped_{false};
  ConsoleKeyTranslator translator_;
  TerminalSize size_ = GetTerminalSize();
};

// HandleInput reads a pipe or a file. Such a handle cannot be waited on, so
// a thread of its own reads it, into a state it shares with the source and
// keeps alive until the read fails (the caller closes the handle after use).
class HandleInput final : public InputSource {
 public:
  explicit HandleInput(HANDLE handle) : shared_(std::make_shared<Shared>()) {
    std::thread([shared = shared_, handle] {
      char chunk[4096];
      while (true) {
        DWORD got = 0;
        const bool ok = ::ReadFile(handle, chunk, sizeof chunk, &got, nullptr) != 0;
        std::lock_guard lock(shared->mutex);
        if (!ok || got == 0 || shared->stopped) {
          shared->closed = true;
          shared->changed.notify_all();
          return;
        }
        shared->pending.append(chunk, got);
        shared->changed.notify_all();
      }
    }).detach();
  }

  Status Read(std::string& buffer, std::chrono::milliseconds timeout) override {
    std::unique_lock lock(shared_->mutex);
    auto ready = [&] { return shared_->stopped || !shared_->pending.empty() || shared_->closed; };
    if (timeout.count() < 0) {
      shared_->changed.wait(lock, ready);
    } else if (!shared_->changed.wait_for(lock, timeout, ready)) {
      return Status::Timeout;
    }
    if (shared_->stopped) return Status::Stopped;
    if (!shared_->pending.empty()) {
      buffer += shared_->pending;
      shared_->pending.clear();
      return Status::Data;
    }
    return Status::Closed;
  }

  void Stop() override {
    std::lock_guard lock(shared_->mutex);
    shared_->stopped = true;
    shared_->changed.notify_all();
  }

 private:
  struct Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::string pending;
    bool closed = false;
    bool stopped = false;
  };
  std::shared_ptr<Shared> shared_;
};

}  // namespace

Result<void> EnterTerminalMode(const TerminalModes& modes) {
  const HANDLE in = Input();
  DWORD inputMode = 0;
  if (!::GetConsoleMode(in, &inputMode)) return Fail("standard input is not a terminal");
  if (modeActive.load()) return Fail("terminal is already in use by another program");
  savedInputMode = inputMode;
  // No line editing, no echo, and ctrl+c as a key rather than an event; the
  // console's own selection is off, so a click does not freeze the program.
  DWORD raw = inputMode &
              ~static_cast<DWORD>(ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                                  ENABLE_QUICK_EDIT_MODE | ENABLE_MOUSE_INPUT);
  raw |= ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS;
  if (!::SetConsoleMode(in, raw)) {
    return Fail(fmt::format("error setting raw mode: {}", SystemErrorText(::GetLastError())));
  }
  ::FlushConsoleInputBuffer(in);
  if (ctrlCArrived == nullptr) ctrlCArrived = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
  pendingCtrlC = 0;
  // Registered last, so asked first: ctrl+c stays a key while in our mode.
  ::SetConsoleCtrlHandler(OnControlWhileRaw, TRUE);
  const HANDLE out = Output();
  savedOutputMode = 0;
  bool console = false;
  if (::GetConsoleMode(out, &savedOutputMode)) {
    console = true;
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (::GetConsoleScreenBufferInfo(out, &info)) {
      defaultAttributes.store(info.wAttributes & (kCellForegroundMask | kCellBackgroundMask));
    }
    // A console that cannot process escape sequences still gets them: some
    // (wine's, on a terminal) pass them through as they are.
    if (!::SetConsoleMode(
            out, savedOutputMode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
      ::SetConsoleMode(out, savedOutputMode | ENABLE_PROCESSED_OUTPUT);
    }
  }
  savedOutputCodePage = ::GetConsoleOutputCP();
  ::SetConsoleOutputCP(CP_UTF8);
  altScreenOn = modes.altScreen;
  cellsOutput.store(console);
  modeActive.store(true);
  InstallCrashHandlers();
  if (modes.altScreen) WriteBytes("\x1b[?1049h\x1b[H\x1b[2J");
  WriteBytes("\x1b[?25l\x1b[?2004h");
  return {};
}

void RestoreTerminal() { GiveTerminalBack(); }

bool ReleaseTerminalForExit() {
  // Frames stop first: one written between the restore and the flag would
  // land on the normal screen.
  releasedForExit.store(true);
  return GiveTerminalBack();
}

void WriteToTerminal(std::string_view bytes) {
  if (releasedForExit.load()) return;
  WriteBytes(bytes);
}

std::unique_ptr<InputSource> StandardInput() {
  if (IsConsole(Input())) return std::make_unique<ConsoleInput>();
  return std::make_unique<HandleInput>(Input());
}

std::unique_ptr<InputSource> InputFromDescriptor(int fd) {
  return std::make_unique<HandleInput>(reinterpret_cast<HANDLE>(::_get_osfhandle(fd)));
}

bool TerminalTakesCells() { return cellsOutput.load() && !releasedForExit.load(); }

std::uint16_t TerminalDefaultAttributes() { return defaultAttributes.load(); }

void WriteTerminalCells(int firstRow, int width, std::span<const ConsoleCell> cells) {
  if (!TerminalTakesCells() || width <= 0 || cells.size() < static_cast<std::size_t>(width) ||
      firstRow < 0) {
    return;
  }
  const HANDLE out = Output();
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!::GetConsoleScreenBufferInfo(out, &info)) return;
  const int windowWidth = info.srWindow.Right - info.srWindow.Left + 1;
  const int top = info.srWindow.Top + firstRow;
  if (top > info.srWindow.Bottom || windowWidth <= 0) return;
  const auto rows = static_cast<int>(cells.size() / static_cast<std::size_t>(width));
  const int bottom = std::min<int>(top + rows - 1, info.srWindow.Bottom);
  const int right = info.srWindow.Left + std::min(width, windowWidth) - 1;
  std::vector<CHAR_INFO> buffer(static_cast<std::size_t>(rows) * static_cast<std::size_t>(width));
  for (std::size_t i = 0; i < buffer.size(); ++i) {
    buffer[i].Char.UnicodeChar = static_cast<WCHAR>(cells[i].character);
    buffer[i].Attributes = cells[i].attributes;
  }
  // The buffer keeps its rows' full width; the region cuts what the window
  // cannot show.
  SMALL_RECT region{info.srWindow.Left, static_cast<SHORT>(top), static_cast<SHORT>(right),
                    static_cast<SHORT>(bottom)};
  ::WriteConsoleOutputW(out, buffer.data(),
                        COORD{static_cast<SHORT>(width), static_cast<SHORT>(rows)}, COORD{0, 0},
                        &region);
}

void PlaceTerminalCursor(int column, int row) {
  if (!TerminalTakesCells()) return;
  const HANDLE out = Output();
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!::GetConsoleScreenBufferInfo(out, &info)) return;
  const auto x = static_cast<SHORT>(
      std::clamp<int>(info.srWindow.Left + column, info.srWindow.Left, info.srWindow.Right));
  const auto y = static_cast<SHORT>(
      std::clamp<int>(info.srWindow.Top + row, info.srWindow.Top, info.srWindow.Bottom));
  ::SetConsoleCursorPosition(out, COORD{x, y});
}

}  // namespace ondra::platform
