/*
 * Starts programs through posix_spawn, collects their exit status and carries their output back
 * through pipes. The launching functions go through Spawn, which resolves the program to an
 * absolute path and wires the child's three standard streams. ChildProcess keeps its descriptors,
 * process id and flags in a shared State, whose mutex and condition variable tie together Start,
 * the reader threads, Wait, Stop and a detached kill task. A run goes from construction to Start,
 * then reading beside Wait; Read reports each ended stream, and Wait uses that to decide how to
 * treat the rest of the group. The timed RunAndCapture does without ChildProcess and drives both
 * pipes from one poll loop.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <thread>

extern char** environ;

namespace ondra::platform {
namespace {

// The regular-file test matters because a directory with search permission also passes access with
// X_OK. stat follows symbolic links, so a link to an executable counts.
bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

// Dots are removed from the text alone, without asking the disk: "./x" in /w becomes "/w/x". If
// the current directory cannot be read, the path comes back unchanged.
std::string Absolute(const std::string& path) {
  std::error_code error;
  auto absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.lexically_normal().string();
}

// Resetting to -1 makes a second close do nothing; otherwise it could hit a descriptor that
// another thread has since been given the same number for.
void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

Error ErrnoError(std::string_view context, int code) {
  return Error(fmt::format("{}: {}", context, std::strerror(code)));
}

// The result points into program and args, so both must stay alive and unchanged until the spawn
// returns. Three arguments need five slots: the program name, the three, and the closing null.
std::vector<char*> ArgvOf(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 2);
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// SpawnOptions says where the child's streams go; -1 means the null device.
struct SpawnOptions {
  int out = -1;
  int err = -1;
  std::string workingDir;
  bool newSession = false;
  bool newProcessGroup = false;  // its own group, so it can be ended with all it started
};

Result<int> Spawn(const std::string& program, const std::vector<std::string>& args,
                  const SpawnOptions& options) {
  // Resolved before the child changes folder, so a relative program name is looked up from the
  // caller's current directory and not from workingDir.
  auto path = FindExecutable(program);
  if (!path) {
    return Fail(fmt::format("exec: \"{}\": executable file not found in $PATH", program));
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (options.out >= 0) {
    // The copy made by dup2 loses close-on-exec, so the child keeps the stream as descriptor 1
    // while the pipe's original descriptor closes at exec.
    posix_spawn_file_actions_adddup2(&actions, options.out, 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  if (options.err >= 0) {
    posix_spawn_file_actions_adddup2(&actions, options.err, 2);
  } else {
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  if (!options.workingDir.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions, options.workingDir.c_str());
  }
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // Each setflags call replaces the flags set before it, so the two options do not combine: with
  // both set, just the process group would remain. The callers here set at most one.
  if (options.newSession) posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  if (options.newProcessGroup) {
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 means a new group numbered like the child's own process id, which is what lets
    // kill(-pid) reach the child and its group.
    posix_spawnattr_setpgroup(&attributes, 0);
  }

  auto argv = ArgvOf(program, args);
  pid_t pid = -1;
  // posix_spawn returns the error number instead of setting errno, hence the code handed on below.
  // argv[0] stays the name as the caller gave it, while the path run is the resolved one.
  int code = ::posix_spawn(&pid, path->c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (code != 0) return Fail(ErrnoError(fmt::format("fork/exec {}", *path), code));
  return pid;
}

// An exit with 3 gives 3; an end by SIGTERM (15) gives 128 + 15 = 143.
int ExitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return kExitCodeSignalBase + WTERMSIG(status);
  return kExitCodeNeverStarted;
}

// Collects the process, after which the system may give its id to another one; nothing may signal
// that id afterwards.
Result<int> WaitFor(int pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return Fail(ErrnoError("wait", errno));
  }
  return ExitCodeOf(status);
}

}  // namespace

struct ChildProcess::State {
  int outRead = -1, outWrite = -1;
  int errRead = -1, errWrite = -1;
  // Readable once the streams are let go; wakes readers blocked on a pipe
  // whose writer will never close it.
  int letGoRead = -1, letGoWrite = -1;
  std::optional<Error> pipeError;
  // Guards the rest between Start, Read, Wait and Stop. The process is
  // collected only once its group has been dealt with: until then its id,
  // which is the group's, cannot be taken by another process.
  std::mutex mutex;
  std::condition_variable changed;
  int pid = -1;
  bool reaped = false;
  // Indexed 0 for output and 1 for errors, and set by Read alone. A pipe that nobody reads to its
  // end therefore counts as still open in Wait.
  bool ended[2] = {false, false};
  bool stopAsked = false;
  bool stoppedBeforeStart = false;
  bool killTaskStarted = false;

  bool StreamsEnded() const { return ended[0] && ended[1]; }
  // Call with the mutex held. The checks matter: with pid still -1, kill(-pid) would address
  // process 1, and after collection the number may belong to a stranger's group.
  void SignalGroup(int number) const {
    if (pid > 0 && !reaped) ::kill(-pid, number);
  }
};

std::optional<std::string> FindExecutable(const std::string& name) {
  if (name.empty()) return std::nullopt;
  if (name.find('/') != std::string::npos) {
    if (IsExecutableFile(name)) return Absolute(name);
    return std::nullopt;
  }
  const char* path = std::getenv("PATH");
  // An unset PATH falls back to the usual folders, but one set to the empty string is a single
  // empty entry, which means the current directory.
  std::string_view dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    auto colon = dirs.find(':');
    std::string dir(dirs.substr(0, colon));
    // With PATH "/a::/b" and the name x, the tries are /a/x, ./x and /b/x, in that order.
    std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
    if (IsExecutableFile(candidate)) return Absolute(candidate);
    if (colon == std::string_view::npos) return std::nullopt;
    dirs.remove_prefix(colon + 1);
  }
}

ChildProcess::ChildProcess(std::string program, std::vector<std::string> args,
                           std::string workingDir)
    : program_(std::move(program)),
      args_(std::move(args)),
      workingDir_(std::move(workingDir)),
      state_(std::make_shared<State>()) {
  // Close-on-exec keeps the write ends out of children that other threads
  // start at the same time; such a child would hold our streams open.
  int out[2];
  int err[2];
  int letGo[2];
  if (::pipe2(out, O_CLOEXEC) != 0) {
    state_->pipeError = ErrnoError("pipe", errno);
    return;
  }
  state_->outRead = out[0];
  state_->outWrite = out[1];
  if (::pipe2(err, O_CLOEXEC) != 0) {
    state_->pipeError = ErrnoError("pipe", errno);
    return;
  }
  state_->errRead = err[0];
  state_->errWrite = err[1];
  // Non-blocking, so that the write in Wait, made with the lock held, cannot stall.
  if (::pipe2(letGo, O_CLOEXEC | O_NONBLOCK) != 0) {
    state_->pipeError = ErrnoError("pipe", errno);
    return;
  }
  state_->letGoRead = letGo[0];
  state_->letGoWrite = letGo[1];
}

ChildProcess::~ChildProcess() {
  {
    std::lock_guard lock(state_->mutex);
    if (state_->pid > 0 && !state_->reaped) {
      state_->SignalGroup(SIGKILL);
      (void)WaitFor(state_->pid);
      // Waking the waiters lets a pending kill task see that the process is collected and finish
      // now rather than sleep out its grace.
      state_->reaped = true;
      state_->changed.notify_all();
    }
  }
  for (int* fd : {&state_->outRead, &state_->outWrite, &state_->errRead, &state_->errWrite,
                  &state_->letGoRead, &state_->letGoWrite}) {
    CloseFd(*fd);
  }
}

Result<> ChildProcess::Start() {
  // Held across the spawn, so a Stop from another thread either comes first and prevents the run
  // or finds the process id already set.
  std::lock_guard lock(state_->mutex);
  SpawnOptions options;
  options.out = state_->outWrite;
  options.err = state_->errWrite;
  options.workingDir = workingDir_;
  options.newProcessGroup = true;
  // The pipe error is tested first because Spawn would take a missing descriptor (-1) as a wish
  // for the null device.
  Result<int> pid = state_->pipeError            ? Result<int>(Fail(*state_->pipeError))
                    : state_->stoppedBeforeStart ? Result<int>(Fail("stopped before it started"))
                                                 : Spawn(program_, args_, options);
  // While the parent holds a write end, the reader never sees the end of the stream, even after
  // the child has gone.
  CloseFd(state_->outWrite);
  CloseFd(state_->errWrite);
  if (!pid) return Fail(pid.error());
  state_->pid = *pid;
  return {};
}

// The buffer must not be empty: a read of zero bytes returns 0, which here marks the stream as
// ended.
std::size_t ChildProcess::Read(Pipe pipe, std::span<char> buffer) {
  const int index = pipe == Pipe::Out ? 0 : 1;
  const int fd = index == 0 ? state_->outRead : state_->errRead;
  auto end = [&] {
    std::lock_guard lock(state_->mutex);
    if (!state_->ended[index]) {
      state_->ended[index] = true;
      state_->changed.notify_all();
    }
    return std::size_t{0};
  };
  if (fd < 0) return end();
  bool letGo = false;
  while (true) {
    // Once let go, only what is already buffered is read.
    pollfd fds[2] = {{fd, POLLIN, 0}, {state_->letGoRead, POLLIN, 0}};
    // The first round blocks on both descriptors. Once let go, the second entry is left out and
    // the timeout is 0, so buffered data is still returned and an empty pipe gives ready == 0, the
    // end.
    int ready = ::poll(fds, letGo ? 1 : 2, letGo ? 0 : -1);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return end();
    }
    if (fds[0].revents != 0) {
      ssize_t count = ::read(fd, buffer.data(), buffer.size());
      if (count > 0) return static_cast<std::size_t>(count);
      if (count < 0 && errno == EINTR) continue;
      return end();
    }
    if (letGo || ready == 0) return end();
    letGo = true;
  }
}

// The lock is not held while the program runs, so Stop can get in. With a stream held open, the
// result may come up to 1 + 5 seconds after the program's own end.
Result<int> ChildProcess::Wait() {
  int pid = -1;
  {
    std::lock_guard lock(state_->mutex);
    if (state_->pid <= 0) return Fail("process never started");
    if (state_->reaped) return Fail("wait: process already waited for");
    pid = state_->pid;
  }
  // The end is awaited without collecting the process, so its id stays
  // taken (and the group safe to signal) until it is collected under the
  // lock.
  siginfo_t info{};
  while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0) {
    if (errno != EINTR) return Fail(ErrnoError("wait", errno));
  }
  std::unique_lock lock(state_->mutex);
  State& state = *state_;
  auto streamsEnded = [&state] { return state.StreamsEnded(); };
  // wait_for gives up the lock while it waits, which lets Read record the end of a stream.
  if (state.changed.wait_for(lock, kStreamGrace, streamsEnded)) {
    // What the program left behind, which holds no stream of ours: after a
    // stop it has had its signal already.
    state.SignalGroup(state.stopAsked ? SIGKILL : SIGTERM);
  } else {
    // Something it started holds the streams and would keep them open for
    // ever (a connection it opened, a sleep).
    state.SignalGroup(SIGTERM);
    if (!state.changed.wait_for(lock, kStopGrace, streamsEnded)) state.SignalGroup(SIGKILL);
    // Nothing ever reads this byte, so the descriptor stays readable and wakes both readers as
    // well as later calls to Read. It is needed even after SIGKILL, since a process that moved to
    // another group may still hold a pipe.
    [[maybe_unused]] auto written = ::write(state.letGoWrite, "x", 1);
  }
  // Does not block for long, as the program has already ended. The flag is set before the lock is
  // released, so no Stop can signal the freed id.
  auto code = WaitFor(pid);
  state.reaped = true;
  state.changed.notify_all();
  return code;
}

void ChildProcess::Stop(StopKind kind) {
  std::lock_guard lock(state_->mutex);
  if (state_->pid <= 0) state_->stoppedBeforeStart = true;
  if (state_->pid <= 0 || state_->reaped) return;
  switch (kind) {
    case StopKind::Terminate:
      state_->SignalGroup(SIGTERM);
      break;
    case StopKind::Interrupt:
      state_->SignalGroup(SIGINT);
      break;
    case StopKind::HangUp:
      state_->SignalGroup(SIGHUP);
      break;
    case StopKind::Kill:
      state_->SignalGroup(SIGKILL);
      // Returns before the kill task is set up, as SIGKILL leaves nothing to follow up.
      return;
  }
  state_->stopAsked = true;
  // A repeated stop sends its signal again but does not extend the grace, which counts from the
  // first one.
  if (state_->killTaskStarted) return;
  state_->killTaskStarted = true;
  // A group that has not ended within the grace is killed. The task holds
  // the state, not this object, so it may outlive it.
  std::thread([state = state_] {
    std::unique_lock lock(state->mutex);
    // True means the process was collected in time and nothing is left to do; otherwise the whole
    // group is killed.
    if (!state->changed.wait_for(lock, kStopGrace, [&] { return state->reaped; })) {
      state->SignalGroup(SIGKILL);
    }
  }).detach();
}

std::string SignalName(int signal) {
  // Gives the name without its prefix ("TERM" for 15), or null for an unknown number.
  const char* name = ::sigabbrev_np(signal);
  return name != nullptr ? std::string("SIG") + name : std::string();
}

Result<Captured> RunAndCapture(const std::string& program, const std::vector<std::string>& args,
                               std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int out[2];
  int err[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return Fail(ErrnoError("pipe", errno));
  if (::pipe2(err, O_CLOEXEC) != 0) {
    // Saved first because the close calls may overwrite errno.
    int code = errno;
    ::close(out[0]);
    ::close(out[1]);
    return Fail(ErrnoError("pipe", code));
  }
  SpawnOptions options;
  options.out = out[1];
  options.err = err[1];
  options.newProcessGroup = true;
  auto pid = Spawn(program, args, options);
  ::close(out[1]);
  ::close(err[1]);
  auto closeReadEnds = [&] {
    if (out[0] >= 0) ::close(out[0]);
    if (err[0] >= 0) ::close(err[0]);
  };
  if (!pid) {
    closeReadEnds();
    return Fail(pid.error());
  }
  auto remaining = [&] {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // Kept at 0 or above because poll takes a negative timeout as "wait for ever". Less than a
    // whole millisecond left rounds down to 0 and counts as expired.
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
  };
  // The group is killed before the program is collected, while its id is still reserved.
  auto timedOut = [&]() -> Result<Captured> {
    ::kill(-*pid, SIGKILL);
    closeReadEnds();
    (void)WaitFor(*pid);
    return Fail(fmt::format("{} did not end within {} ms", program, limit.count()));
  };

  Captured captured;
  char buffer[4096];
  // Both streams are read until they end; standard error is dropped.
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  int open = 2;
  while (open > 0) {
    int left = remaining();
    if (left == 0) return timedOut();
    int ready = ::poll(fds, 2, left);
    if (ready < 0 && errno != EINTR) return timedOut();
    if (ready <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      ssize_t count = ::read(fds[i].fd, buffer, sizeof buffer);
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) {
        // poll skips negative entries, so an ended stream no longer wakes the loop. The descriptor
        // itself stays in out or err for closeReadEnds to close.
        fds[i].fd = -1;
        --open;
      } else if (i == 0) {
        captured.output.append(buffer, static_cast<std::size_t>(count));
      }
    }
  }
  // The streams may end before the program does: it is given what is left.
  int status = 0;
  while (true) {
    // waitpid has no timeout of its own, so it is asked without blocking every 5 ms; 0 means the
    // program still runs.
    int reaped = ::waitpid(*pid, &status, WNOHANG);
    if (reaped == *pid) break;
    if (reaped < 0 && errno != EINTR) {
      closeReadEnds();
      return Fail(ErrnoError("wait", errno));
    }
    if (remaining() == 0) return timedOut();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  closeReadEnds();
  captured.exitCode = ExitCodeOf(status);
  return captured;
}

Result<int> RunWithoutStreams(const std::string& program, const std::vector<std::string>& args,
                              const std::string& workingDir) {
  // No group and no session are asked for, so the child stays in the caller's process group, and
  // what it starts is not ended when it returns.
  SpawnOptions options;
  options.workingDir = workingDir;
  auto pid = Spawn(program, args, options);
  if (!pid) return Fail(pid.error());
  return WaitFor(*pid);
}

Result<> StartDetached(const std::string& program, const std::vector<std::string>& args) {
  SpawnOptions options;
  // A session of its own detaches the program from the caller's terminal, so closing that terminal
  // does not hang it up.
  options.newSession = true;
  auto pid = Spawn(program, args, options);
  if (!pid) return Fail(pid.error());
  // The reaper touches nothing but the process id, so it may outlive callers.
  std::thread([pid = *pid] { WaitFor(pid); }).detach();
  return {};
}

}  // namespace ondra::platform
