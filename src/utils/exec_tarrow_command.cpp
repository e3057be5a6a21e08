#include "utils/exec_tarrow_command.h"

#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include <fmt/ranges.h>

#include "platform/process.h"
#include "utils/log.h"
#include "utils/secret_mask.h"
#include "utils/tproject_path.h"

namespace ondra::utils {
namespace {

constexpr const char* kTarrow = "tarrow";
constexpr std::size_t kReadChunk = 64 * 1024;

// LineSplitter turns chunks of a stream into lines.
class LineSplitter {
 public:
  explicit LineSplitter(Channel<std::string>& lines) : lines_(lines) {}

  void Feed(std::string_view chunk) {
    while (!chunk.empty()) {
      const void* found = std::memchr(chunk.data(), '\n', chunk.size());
      std::size_t length =
          found ? static_cast<std::size_t>(static_cast<const char*>(found) - chunk.data())
                : chunk.size();
      Append(chunk.substr(0, length));
      if (!found) return;
      EndLine();
      chunk.remove_prefix(length + 1);
    }
  }

  // Finish delivers a last line that has no line end.
  void Finish() {
    if (!line_.empty() && !discarding_) EndLine();
  }

 private:
  void Append(std::string_view part) {
    if (discarding_) return;
    line_.append(part);
    // One byte more than the limit is allowed: it may be the "\r" of "\r\n".
    if (line_.size() > kMaxLineBytes + 1) {
      line_.resize(kMaxLineBytes);
      Deliver();
      discarding_ = true;
    }
  }

  void EndLine() {
    if (discarding_) {
      discarding_ = false;
      return;
    }
    if (!line_.empty() && line_.back() == '\r') line_.pop_back();
    if (line_.size() > kMaxLineBytes) line_.resize(kMaxLineBytes);
    Deliver();
  }

  void Deliver() {
    // After a failed send (closed channel) the stream is still drained. The
    // receiver copies the line, so line_ keeps its storage for the next one.
    if (open_) open_ = lines_.Send(std::as_const(line_));
    line_.clear();
  }

  Channel<std::string>& lines_;
  std::string line_;
  bool discarding_ = false;
  bool open_ = true;
};

// StreamsEnded counts the two output streams down to their ends. Not
// std::latch: MinGW's standard library builds its wait on the pool that
// was seen to lose wake-ups (see base/wake_signal.h).
class StreamsEnded {
 public:
  void CountDown() {
    {
      std::lock_guard lock(mutex_);
      --open_;
    }
    ended_.notify_all();
  }
  void Wait() {
    std::unique_lock lock(mutex_);
    ended_.wait(lock, [&] { return open_ == 0; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable ended_;
  int open_ = 2;
};

// RunState is shared by the background tasks of one run; each holds it, so
// it lives until the last of them ends.
struct RunState {
  RunState(std::vector<std::string> args, std::string workingDir, std::size_t lineBuffer)
      : child(kTarrow, std::move(args), std::move(workingDir)),
        lines(std::make_shared<Channel<std::string>>(lineBuffer)) {}

  platform::ChildProcess child;
  std::shared_ptr<Channel<std::string>> lines;
  std::shared_ptr<Channel<int>> exitCode = std::make_shared<Channel<int>>(1);
  StreamsEnded streamsEnded;
};

// RunningTools are the runs whose tool has not been collected yet. While
// there is one, Ondra's own ending signals are passed on to them.
class RunningTools {
 public:
  static RunningTools& Get() {
    // Never destroyed: a run's tasks may still end while the process exits.
    static auto* tools = new RunningTools();
    return *tools;
  }

  // Add: false once a stop signal has come, when nothing may start. The
  // signals are taken before the tool starts, so none can end Ondra alone
  // while it runs.
  bool Add(const std::shared_ptr<RunState>& run) {
    std::lock_guard subscribing(subscriptionMutex_);
    {
      std::lock_guard lock(mutex_);
      if (received_) return false;
      runs_[run.get()] = run;
    }
    if (subscription_ == 0) {
      using platform::Signal;
      subscription_ =
          platform::SubscribeSignals({Signal::Interrupt, Signal::Terminate, Signal::HangUp},
                                     [this](Signal signal) { PassOn(signal); });
    }
    return true;
  }

  void Remove(const RunState* run) {
    std::lock_guard subscribing(subscriptionMutex_);
    bool none = false;
    {
      std::lock_guard lock(mutex_);
      runs_.erase(run);
      none = runs_.empty();
      changed_.notify_all();
    }
    // The delivery of a signal may be waiting for mutex_, not for this one.
    if (none && subscription_ != 0) {
      platform::UnsubscribeSignals(subscription_);
      subscription_ = 0;
    }
  }

  std::optional<platform::Signal> Received() {
    std::lock_guard lock(mutex_);
    return received_;
  }

  void Forget() {
    std::lock_guard lock(mutex_);
    received_.reset();
  }

  void StopAll(platform::StopKind kind) {
    for (const auto& run : Live()) run->child.Stop(kind);
  }

  bool WaitNone(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return runs_.empty(); });
  }

 private:
  std::vector<std::shared_ptr<RunState>> Live() {
    std::vector<std::shared_ptr<RunState>> live;
    std::lock_guard lock(mutex_);
    for (const auto& [key, run] : runs_) {
      if (auto held = run.lock()) live.push_back(std::move(held));
    }
    return live;
  }

  void PassOn(platform::Signal signal) {
    using platform::Signal;
    using platform::StopKind;
    {
      std::lock_guard lock(mutex_);
      if (!received_) received_ = signal;
    }
    StopAll(signal == Signal::Interrupt ? StopKind::Interrupt
            : signal == Signal::HangUp  ? StopKind::HangUp
                                        : StopKind::Terminate);
  }

  std::mutex subscriptionMutex_;  // taken before mutex_, never inside a delivery
  int subscription_ = 0;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<const RunState*, std::weak_ptr<RunState>> runs_;
  std::optional<platform::Signal> received_;
};

void ReadPipe(RunState& state, platform::ChildProcess::Pipe pipe) {
  streamOutput([&](std::span<char> buffer) { return state.child.Read(pipe, buffer); },
               *state.lines);
  state.streamsEnded.CountDown();
}

// The tool is waited for first: streams held open by something it left
// behind are let go a moment after it has ended (ChildProcess::Wait).
void WaitForExit(RunState& state) {
  int code = platform::kExitCodeNeverStarted;
  if (auto started = state.child.Start(); !started) {
    log::Debug("error starting tarrow command: {}", started.error().message());
  } else {
    auto exited = state.child.Wait();
    if (exited) {
      code = *exited;
    } else {
      log::Debug("error waiting for tarrow command: {}", exited.error().message());
    }
  }
  RunningTools::Get().Remove(&state);
  state.streamsEnded.Wait();
  state.exitCode->Send(code);
  state.exitCode->Close();
}

void StartTasks(const std::shared_ptr<RunState>& state) {
  using Pipe = platform::ChildProcess::Pipe;
  std::thread outReader([state] { ReadPipe(*state, Pipe::Out); });
  std::thread errReader([state] { ReadPipe(*state, Pipe::Err); });
  std::thread closer([state, out = std::move(outReader), err = std::move(errReader)]() mutable {
    out.join();
    err.join();
    state->lines->Close();
  });
  std::thread waiter([state] { WaitForExit(*state); });
  closer.detach();
  waiter.detach();
}

}  // namespace

std::optional<platform::Signal> ReceivedStopSignal() { return RunningTools::Get().Received(); }

void ForgetStopSignal() { RunningTools::Get().Forget(); }

void EndRunningTools(std::chrono::milliseconds limit) {
  RunningTools& tools = RunningTools::Get();
  tools.StopAll(platform::StopKind::Terminate);
  if (tools.WaitNone(limit)) return;
  tools.StopAll(platform::StopKind::Kill);
  tools.WaitNone(limit);
}

std::string ToolEnding(int exitCode) {
  if (exitCode == platform::kExitCodeNeverStarted) return "Tarrow could not be started";
  if (exitCode > platform::kExitCodeSignalBase) {
    const int signal = exitCode - platform::kExitCodeSignalBase;
    if (std::string name = platform::SignalName(signal); !name.empty()) {
      return fmt::format("Tarrow was ended by signal {} ({})", signal, name);
    }
  }
  return fmt::format("Tarrow ended with status {}", exitCode);
}

std::string StopReason(platform::Signal signal) {
  const int number = platform::SignalNumber(signal);
  return fmt::format("stopped by signal {} ({})", number, platform::SignalName(number));
}

std::vector<std::string> TarrowArguments(const std::vector<std::string>& args) {
  std::vector<std::string> full{"--no-host-key-check"};
  full.insert(full.end(), args.begin(), args.end());
  if (log::DebugEnabled()) {
    full.emplace_back("--log-level");
    full.emplace_back("debug");
  }
  return full;
}

void streamOutput(const ReadSome& read, Channel<std::string>& lines) {
  std::vector<char> buffer(kReadChunk);
  LineSplitter splitter(lines);
  while (std::size_t count = read(buffer)) splitter.Feed(std::string_view(buffer.data(), count));
  splitter.Finish();
}

Result<TarrowRun> ExecTarrowCommand(std::vector<std::string> args, std::size_t lineBuffer) {
  args = TarrowArguments(args);
  log::Debug("Executing tarrow command: {} {}", kTarrow, fmt::join(MaskArguments(args), " "));
  auto projectPath = TProjectPath();
  if (!projectPath) return Fail(projectPath.error());
  auto state = std::make_shared<RunState>(std::move(args), std::move(*projectPath), lineBuffer);
  if (!RunningTools::Get().Add(state)) {
    return Fail(StopReason(*RunningTools::Get().Received()));
  }
  StartTasks(state);
  // The run's tasks keep its state alive; a stop after they ended finds none.
  auto stop = [weak = std::weak_ptr<RunState>(state)](bool force) {
    if (auto running = weak.lock()) running->child.Stop(force);
  };
  return TarrowRun{state->lines, state->exitCode, std::move(stop)};
}

}  // namespace ondra::utils
