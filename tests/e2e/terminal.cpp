/*
 * Runs a program on a pseudo-terminal and feeds what it writes into the virtual screen that tests
 * look at. Spawn sets up the pair and forks; after that ReadAvailable does the work for each wait:
 * it polls, drains the master side, sends the emulator's replies back and checks for an exit. The
 * slave side also stays open here, so the end of the program is learned from its process, through
 * status_, and not from an end of file. Once status_ is set, the pid is no longer waited for or
 * signalled.
 */
#include "e2e/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <stdexcept>

#include "e2e/key_bytes.h"

extern char** environ;

namespace ondra::e2e {
namespace {

// Reads errno, so it has to come directly after the call that failed.
std::runtime_error SystemError(const std::string& what) {
  return std::runtime_error(what + ": " + std::strerror(errno));
}

// The inherited environment with the options' variables laid over it.
std::vector<std::string> Environment(const TerminalOptions& options) {
  std::map<std::string, std::string> vars;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string text = *entry;
    size_t equals = text.find('=');
    // Splits at the first equals sign, so "A=b=c" keeps the value "b=c".
    if (equals != std::string::npos) vars[text.substr(0, equals)] = text.substr(equals + 1);
  }
  // Set between the two sources: it replaces an inherited TERM but gives way to one in the
  // options.
  vars["TERM"] = "xterm-256color";
  for (const auto& [name, value] : options.env) vars[name] = value;
  std::vector<std::string> out;
  for (const auto& [name, value] : vars) out.push_back(name + "=" + value);
  return out;
}

// The pointers borrow from texts, which must outlive them unchanged. The closing null is how
// execve finds the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (auto& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Does not return: the exit code is 126 when the setup fails and 127 when execve does, so a test
// sees a bad program path as an exit and not as an exception.
[[noreturn]] void RunChild(const char* slaveName, const std::string& workdir, char** argv,
                           char** envp) {
  // Only async-signal-safe calls from here on: the test process may have
  // other threads whose locks were copied mid-use.
  setsid();
  int fd = open(slaveName, O_RDWR);
  if (fd < 0) _exit(126);
  // Makes the pseudo-terminal the controlling one, which works only for a session leader and is
  // what lets ctrl+c and resizes signal the program.
  ioctl(fd, TIOCSCTTY, 0);
  dup2(fd, STDIN_FILENO);
  dup2(fd, STDOUT_FILENO);
  dup2(fd, STDERR_FILENO);
  if (fd > STDERR_FILENO) close(fd);
  // A blocked mask and ignored signals survive execve, so both are reset; otherwise the program
  // could miss a signal because of how the tests were started.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (int number = 1; number < NSIG; ++number) signal(number, SIG_DFL);
  if (!workdir.empty() && chdir(workdir.c_str()) != 0) _exit(126);
  execve(argv[0], argv, envp);
  _exit(127);
}

}  // namespace

Terminal::Terminal(TerminalOptions options) : screen_(options.cols, options.rows) {
  Spawn(options);
}

Terminal::~Terminal() {
  // A program already reaped is left alone, since its pid may belong to another process by now.
  // The blocking Reap leaves no zombie behind.
  if (pid_ > 0 && !status_) {
    kill(pid_, SIGKILL);
    Reap(true);
  }
  for (int fd : {master_, slave_, pidfd_}) {
    if (fd >= 0) close(fd);
  }
}

void Terminal::Spawn(const TerminalOptions& options) {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0) throw SystemError("posix_openpt");
  if (grantpt(master_) != 0 || unlockpt(master_) != 0) throw SystemError("grantpt");
  char slaveName[128];
  if (ptsname_r(master_, slaveName, sizeof slaveName) != 0) throw SystemError("ptsname");
  winsize size{};
  size.ws_col = static_cast<unsigned short>(options.cols);
  size.ws_row = static_cast<unsigned short>(options.rows);
  // Set before the fork, so the program's first look at the window size finds the chosen one.
  ioctl(master_, TIOCSWINSZ, &size);
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  // Kept open so that the line modes can be read after the program is gone.
  slave_ = open(slaveName, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ < 0) throw SystemError("open pty");
  termios initial{};
  // Taken before the program can change the modes; TermiosUnchanged compares against this copy.
  tcgetattr(slave_, &initial);
  initialTermios_.assign(reinterpret_cast<unsigned char*>(&initial),
                         reinterpret_cast<unsigned char*>(&initial) + sizeof initial);

  std::vector<std::string> args{options.program};
  args.insert(args.end(), options.args.begin(), options.args.end());
  // Everything that allocates is prepared before the fork, as the child may not allocate memory.
  auto env = Environment(options);
  auto argv = Pointers(args);
  auto envp = Pointers(env);
  pid_ = fork();
  if (pid_ < 0) throw SystemError("fork");
  if (pid_ == 0) RunChild(slaveName, options.workdir, argv.data(), envp.data());
  // On failure this is -1, and ReadAvailable then polls in short steps instead.
  pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
}

// Records the exit once; later calls return at once. Without block it only looks, and a program
// still running leaves status_ empty.
void Terminal::Reap(bool block) {
  if (status_ || pid_ <= 0) return;
  int raw = 0;
  pid_t done = waitpid(pid_, &raw, block ? 0 : WNOHANG);
  if (done != pid_) return;
  ExitStatus status;
  if (WIFEXITED(raw)) status.code = WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) status.signal = WTERMSIG(raw);
  status_ = status;
}

// Waits until there is output or an exit, or until the time is up, and returns whether bytes were
// read. The master is non-blocking, so the loop ends when nothing is left.
bool Terminal::ReadAvailable(std::chrono::milliseconds wait) {
  pollfd fds[2] = {{master_, POLLIN, 0}, {pidfd_, POLLIN, 0}};
  // The descriptor of an ended process stays readable, so polling it further would make each wait
  // return immediately.
  int count = pidfd_ >= 0 && !status_ ? 2 : 1;
  // Without a process descriptor the exit is only noticed by asking again.
  auto limit = pidfd_ >= 0 ? wait : std::min(wait, std::chrono::milliseconds(20));
  poll(fds, count, static_cast<int>(limit.count()));
  bool got = false;
  char chunk[8192];
  while (true) {
    ssize_t n = read(master_, chunk, sizeof chunk);
    if (n <= 0) break;
    got = true;
    output_.append(chunk, static_cast<size_t>(n));
    screen_.Write(std::string_view(chunk, static_cast<size_t>(n)));
  }
  // Programs may query the terminal and wait for an answer, so replies go back as if typed.
  if (std::string replies = screen_.TakeReplies(); !replies.empty()) SendRaw(replies);
  Reap(false);
  return got;
}

void Terminal::Pump() { ReadAvailable(std::chrono::milliseconds(0)); }

// Checks the condition after each read and at least once, even with a zero timeout. After an exit
// no more output can come, so it does not sit out the deadline.
bool Terminal::WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    Pump();
    if (condition()) return true;
    if (status_) {
      // Gone: one last read of what it left behind.
      Pump();
      return condition();
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    ReadAvailable(left);
  }
}

bool Terminal::WaitForText(std::string_view text, std::chrono::milliseconds timeout) {
  return WaitFor([&] { return Screen().find(text) != std::string::npos; }, timeout);
}

bool Terminal::WaitForNoText(std::string_view text, std::chrono::milliseconds timeout) {
  return WaitFor([&] { return Screen().find(text) == std::string::npos; }, timeout);
}

std::optional<ExitStatus> Terminal::WaitForExit(std::chrono::milliseconds timeout) {
  WaitFor([&] { return status_.has_value(); }, timeout);
  // The exit is noticed after a read, so bytes written in between may still be waiting.
  Pump();
  return status_;
}

// Loops because write may take only part of the bytes. Errors other than the two retried ones drop
// the rest silently.
void Terminal::SendRaw(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
      Pump();  // the program may be waiting for us to read before it reads
      continue;
    }
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void Terminal::SendKey(std::string_view name) { SendRaw(KeyBytes(name)); }

void Terminal::SendKeys(std::initializer_list<std::string_view> names) {
  for (auto name : names) SendKey(name);
}

void Terminal::Type(std::string_view text) { SendRaw(text); }

void Terminal::Paste(std::string_view text) { SendRaw(PasteBytes(text)); }

void Terminal::Resize(int cols, int rows) {
  // Output made for the old size is drawn first. The emulator is resized before the kernel signals
  // the program, so the new frame meets a screen of the right size.
  Pump();
  screen_.Resize(cols, rows);
  winsize size{};
  size.ws_col = static_cast<unsigned short>(cols);
  size.ws_row = static_cast<unsigned short>(rows);
  ioctl(master_, TIOCSWINSZ, &size);
}

// Both ends share one set of modes, so the slave kept open here shows what the program has set.
LineModes Terminal::Modes() const {
  termios now{};
  tcgetattr(slave_, &now);
  return {(now.c_lflag & ECHO) != 0, (now.c_lflag & ICANON) != 0, (now.c_lflag & ISIG) != 0};
}

bool Terminal::TermiosUnchanged() const {
  termios now{};
  tcgetattr(slave_, &now);
  termios initial{};
  std::memcpy(&initial, initialTermios_.data(), sizeof initial);
  return now.c_iflag == initial.c_iflag && now.c_oflag == initial.c_oflag &&
         now.c_cflag == initial.c_cflag && now.c_lflag == initial.c_lflag &&
         std::memcmp(now.c_cc, initial.c_cc, sizeof now.c_cc) == 0;
}

bool Terminal::Running() {
  Reap(false);
  return !status_;
}

void Terminal::Signal(int number) {
  // Running reaps first, so a finished program's pid is not signalled.
  if (Running()) kill(pid_, number);
}

void Terminal::Terminate() { Signal(SIGTERM); }

void Terminal::Kill() { Signal(SIGKILL); }

}  // namespace ondra::e2e
