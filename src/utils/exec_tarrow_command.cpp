#include "utils/exec_tarrow_command.h"

#include <condition_variable>
#include <cstring>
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

void ReadPipe(RunState& state, platform::ChildProcess::Pipe pipe) {
  streamOutput([&](std::span<char> buffer) { return state.child.Read(pipe, buffer); },
               *state.lines);
  state.streamsEnded.CountDown();
}

void WaitForExit(RunState& state) {
  int code = platform::kExitCodeNeverStarted;
  if (auto started = state.child.Start(); !started) {
    log::Debug("error starting tarrow command: {}", started.error().message());
    state.streamsEnded.Wait();
  } else {
    state.streamsEnded.Wait();
    auto exited = state.child.Wait();
    if (exited) {
      code = *exited;
    } else {
      log::Debug("error waiting for tarrow command: {}", exited.error().message());
    }
  }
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
  StartTasks(state);
  // The run's tasks keep its state alive; a stop after they ended finds none.
  auto stop = [weak = std::weak_ptr<RunState>(state)](bool force) {
    if (auto running = weak.lock()) running->child.Stop(force);
  };
  return TarrowRun{state->lines, state->exitCode, std::move(stop)};
}

}  // namespace ondra::utils
