#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/error.h"

namespace ondra::platform {

// FindExecutable looks a program up the way a shell would: a name holding a
// path separator is taken as it is, any other name is searched along PATH.
// The answer is an absolute path to an executable regular file, or nothing.
std::optional<std::string> FindExecutable(const std::string& name);

// ExitCodeNeverStarted is what Wait reports for a process that never ran.
inline constexpr int kExitCodeNeverStarted = -1;
// A process ended by a signal reports kExitCodeSignalBase + the signal number,
// as shells do, so it is never 0 and never mistaken for "never started".
// Windows has no signals: a process ended by Stop reports the same numbers
// as on Linux (143, or 137 when forced).
inline constexpr int kExitCodeSignalBase = 128;

// How long a program asked to end may take before it and everything it
// started are killed.
inline constexpr std::chrono::milliseconds kStopGrace{5000};
// How long the streams may stay open after the program itself has ended:
// then they are held by something it left behind, which is ended.
inline constexpr std::chrono::milliseconds kStreamGrace{1000};

// How a stop reaches the program: as a terminate, interrupt or hang-up
// signal would (the last two when Ondra passes on one of its own), or as a
// kill that cannot be refused.
enum class StopKind { Terminate, Interrupt, HangUp, Kill };

// ChildProcess runs a program with its standard output and standard error
// connected to pipes the caller reads; standard input is the null device and
// the environment is inherited. The program runs in a group of its own with
// everything it starts (a process group on Linux, a job object on Windows),
// so that a stop reaches all of them and none outlives the run: what it
// leaves behind when it ends is ended with it.
//
// The pipes exist from construction, so readers may start before Start; they
// see the end of their stream once the child has closed its side, or at once
// when the child never started. Reading and waiting may happen on different
// threads (one reader per pipe). The object must outlive every such thread.
class ChildProcess {
 public:
  enum class Pipe { Out, Err };

  ChildProcess(std::string program, std::vector<std::string> args, std::string workingDir);
  // A program still running is killed with its group.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Start runs the program. Either way the parent's write ends of the pipes
  // are closed afterwards, so the readers are never left waiting.
  Result<> Start();

  // Read fills part of buffer from a pipe; 0 means the stream has ended (or
  // cannot be read any more, or was let go by Wait).
  std::size_t Read(Pipe pipe, std::span<char> buffer);

  // Wait blocks until the process ends and gives its exit code (see the
  // constants above); an error when it never started or cannot be waited for.
  // Streams still open kStreamGrace after the end are held by what the
  // program left behind: its group is asked to end, killed after
  // kStopGrace, and the streams are let go (Read gives 0 once what is
  // buffered is read). Whatever else of the group still runs is ended too.
  Result<int> Wait();

  // Stop asks the program and everything in its group to end (Kill: at
  // once; otherwise what still runs after kStopGrace is killed; on Windows
  // every stop ends them at once). A stop before Start makes Start fail, so
  // a stopped program never runs. Nothing happens once Wait has collected
  // the process, so another process that has since taken its id is never
  // touched. Safe beside Start and Wait on other threads.
  void Stop(StopKind kind = StopKind::Terminate);
  void Stop(bool force) { Stop(force ? StopKind::Kill : StopKind::Terminate); }

 private:
  std::string program_;
  std::vector<std::string> args_;
  std::string workingDir_;
  // The pipes and the process as the system knows them, with the lock that
  // keeps Start, Wait and Stop apart; shared with the task that kills a
  // group which overstays a stop.
  struct State;
  std::shared_ptr<State> state_;
};

// RunWithoutStreams runs a program in a folder to its end with all its
// standard streams on the null device and gives its exit code: for a
// program that starts another and returns, which must not hand our streams
// on to it. An error when it cannot be started.
Result<int> RunWithoutStreams(const std::string& program, const std::vector<std::string>& args,
                              const std::string& workingDir);

// SignalName is the usual name of a signal ("SIGTERM"), or empty when the
// number names none on this system.
std::string SignalName(int signal);

// Captured is the result of RunAndCapture.
struct Captured {
  int exitCode = kExitCodeNeverStarted;
  std::string output;
};

// RunAndCapture runs a program in the current directory to its end and keeps
// its standard output; standard error is discarded. An error when it cannot
// be started.
Result<Captured> RunAndCapture(const std::string& program, const std::vector<std::string>& args);

// The same within a time limit: a program still running when the limit has
// passed is killed, with every process it started in its own process group,
// and the answer is the error "<program> did not end within N ms". Output
// it wrote before is dropped.
Result<Captured> RunAndCapture(const std::string& program, const std::vector<std::string>& args,
                               std::chrono::milliseconds limit);

// StartDetached starts a program and does not wait for it; it is reaped in the
// background when it ends. An error when it cannot be started.
Result<> StartDetached(const std::string& program, const std::vector<std::string>& args);

}  // namespace ondra::platform
