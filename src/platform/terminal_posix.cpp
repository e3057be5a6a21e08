/*
 * Puts the terminal on standard input into raw mode, gives it back on exit or crash, and carries
 * bytes both ways. EnterTerminalMode saves the old settings, sets modeActive and installs crash
 * handlers; GiveTerminalBack undoes this, and whoever clears modeActive first does the work, so a
 * normal exit and a crash may both ask for it. Input is read through DescriptorInput, which waits
 * on its descriptor and a private pipe together, so that Stop can end a wait from another thread.
 */
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/terminal.h"

namespace ondra::platform {
namespace {

// Kept in plain globals so that RestoreTerminal may run in a signal handler.
termios savedTermios;
std::atomic<bool> modeActive{false};
bool altScreenOn = false;
// Set on release and not cleared again here, so WriteToTerminal drops its bytes from then on.
std::atomic<bool> releasedForExit{false};

constexpr std::array<int, 5> kCrashSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
std::array<struct sigaction, kCrashSignals.size()> previousCrashActions;

void WriteAll(int fd, const char* text) {
  size_t left = std::strlen(text);
  while (left > 0) {
    ssize_t written = write(fd, text, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    text += written;
    left -= static_cast<size_t>(written);
  }
}

void OnCrash(int number) {
  RestoreTerminal();
  // RestoreTerminal may just have put an earlier handler back, so the default is set before
  // raising again. The signal is blocked while this handler runs; the process ends by it once the
  // handler returns.
  signal(number, SIG_DFL);
  raise(number);
}

void InstallCrashHandlers() {
  for (size_t i = 0; i < kCrashSignals.size(); ++i) {
    struct sigaction action {};
    action.sa_handler = OnCrash;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    sigaction(kCrashSignals[i], &action, &previousCrashActions[i]);
  }
}

void RemoveCrashHandlers() {
  for (size_t i = 0; i < kCrashSignals.size(); ++i) {
    sigaction(kCrashSignals[i], &previousCrashActions[i], nullptr);
  }
}

// Works on a copy, so the settings saved for the restore stay as they were. With ISIG and ICRNL
// off, ctrl+c is read as byte 3 and Enter as a carriage return.
termios RawFrom(termios mode) {
  mode.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  // Output processing stays on so that stray diagnostics still start at the
  // left margin; the renderer writes "\r\n" itself anyway.
  mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  mode.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  mode.c_cflag |= CS8;
  // A read waits for at least one byte and has no timer of its own; timeouts come from poll in
  // DescriptorInput.
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  return mode;
}

class DescriptorInput final : public InputSource {
 public:
  explicit DescriptorInput(int fd) : fd_(fd) {
    int fds[2];
    if (pipe(fds) == 0) {
      fcntl(fds[0], F_SETFD, FD_CLOEXEC);
      fcntl(fds[1], F_SETFD, FD_CLOEXEC);
      // The byte Stop writes is not read back, so repeated stops could fill the pipe; a full pipe
      // must not block the caller.
      fcntl(fds[1], F_SETFL, O_NONBLOCK);
      stopRead_ = fds[0];
      stopWrite_ = fds[1];
    }
  }
  ~DescriptorInput() override {
    if (stopRead_ >= 0) close(stopRead_);
    if (stopWrite_ >= 0) close(stopWrite_);
  }
  DescriptorInput(const DescriptorInput&) = delete;
  DescriptorInput& operator=(const DescriptorInput&) = delete;

  Status Read(std::string& buffer, std::chrono::milliseconds timeout) override {
    if (stopped_) return Status::Stopped;
    std::array<pollfd, 2> fds{{{fd_, POLLIN, 0}, {stopRead_, POLLIN, 0}}};
    int ready =
        poll(fds.data(), fds.size(), static_cast<int>(timeout.count() < 0 ? -1 : timeout.count()));
    // A signal during the wait counts as a timeout, which gives the caller its turn before it
    // reads again.
    if (ready < 0) return errno == EINTR ? Status::Timeout : Status::Closed;
    if (stopped_ || (fds[1].revents & POLLIN)) return Status::Stopped;
    if (ready == 0) return Status::Timeout;
    char chunk[4096];
    // A hang-up without POLLIN also gets here; read then returns 0 or an error, which ends as
    // Closed. Bytes beyond the 4096 taken stay queued and make the next poll return at once.
    ssize_t got = read(fd_, chunk, sizeof chunk);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) return Status::Timeout;
    if (got <= 0) return Status::Closed;
    buffer.append(chunk, static_cast<size_t>(got));
    return Status::Data;
  }

  void Stop() override {
    stopped_ = true;
    char byte = 1;
    [[maybe_unused]] auto written = write(stopWrite_, &byte, 1);
  }

 private:
  int fd_;
  int stopRead_ = -1;
  int stopWrite_ = -1;
  std::atomic<bool> stopped_{false};
};

}  // namespace

Result<void> EnterTerminalMode(const TerminalModes& modes) {
  if (isatty(STDIN_FILENO) != 1) return Fail("standard input is not a terminal");
  if (modeActive.load()) return Fail("terminal is already in use by another program");
  termios current;
  if (tcgetattr(STDIN_FILENO, &current) != 0) {
    return Fail(std::string("error reading terminal mode: ") + std::strerror(errno));
  }
  savedTermios = current;
  termios raw = RawFrom(current);
  if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) != 0) {
    return Fail(std::string("error setting raw mode: ") + std::strerror(errno));
  }
  altScreenOn = modes.altScreen;
  // The saved settings and altScreenOn must be in place before this flag, because GiveTerminalBack
  // uses them as soon as it sees it. The handlers follow the flag, as a crash restores nothing
  // while it is false.
  modeActive.store(true);
  InstallCrashHandlers();
  if (modes.altScreen) WriteAll(STDOUT_FILENO, "\x1b[?1049h\x1b[H\x1b[2J");
  WriteAll(STDOUT_FILENO, "\x1b[?25l\x1b[?2004h");
  return {};
}

namespace {

bool GiveTerminalBack() {
  if (!modeActive.exchange(false)) return false;
  WriteAll(STDOUT_FILENO, "\x1b[?2004l\x1b[?25h");
  if (altScreenOn) WriteAll(STDOUT_FILENO, "\x1b[?1049l");
  // TCSAFLUSH also throws away input not yet read, so keys typed for the program do not reach the
  // shell.
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTermios);
  RemoveCrashHandlers();
  return true;
}

}  // namespace

void RestoreTerminal() { GiveTerminalBack(); }

bool ReleaseTerminalForExit() {
  // Frames stop first: one written between the restore and the flag would
  // land on the normal screen.
  releasedForExit.store(true);
  // WriteAll does not look at releasedForExit, so the restoring sequences still go out.
  return GiveTerminalBack();
}

void WriteToTerminal(std::string_view bytes) {
  if (releasedForExit.load()) return;
  while (!bytes.empty()) {
    ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

std::unique_ptr<InputSource> StandardInput() {
  return std::make_unique<DescriptorInput>(STDIN_FILENO);
}

std::unique_ptr<InputSource> InputFromDescriptor(int fd) {
  return std::make_unique<DescriptorInput>(fd);
}

// A POSIX terminal takes escape sequences as they are.
bool TerminalTakesCells() { return false; }
std::uint16_t TerminalDefaultAttributes() { return 0; }
void WriteTerminalCells(int, int, std::span<const ConsoleCell>) {}
void PlaceTerminalCursor(int, int) {}

}  // namespace ondra::platform
