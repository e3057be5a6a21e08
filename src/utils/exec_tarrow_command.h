#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/channel.h"
#include "base/error.h"
#include "platform/signals.h"

namespace ondra::utils {

// The longest line delivered whole. The rest of a longer line is dropped up
// to its line end, while the stream is still read, so the tool never blocks
// on a full pipe.
inline constexpr std::size_t kMaxLineBytes = 65536;

// TarrowRun is one run of the orchestration tool.
//
// lines (unbuffered unless asked otherwise) carries every line of the tool's standard output and
// standard error without its line end; each stream's lines keep their order,
// the two streams interleave as lines arrive. It is closed once both streams
// have ended. exitCode (room for one value) then carries the exit code, -1
// when the tool never started, and is closed.
//
// The caller reads lines to the end before it reads the exit code. A caller
// that stops reading stalls the tool once its pipes are full; the background
// tasks of the run keep what they use alive themselves.
//
// stop asks the tool and everything it started to end as a terminate signal
// would, killing them after a grace (force: at once); its output then ends
// and its exit code tells how it ended. It does nothing once the tool has
// ended, and is empty for a run without a tool behind it.
struct TarrowRun {
  std::shared_ptr<Channel<std::string>> lines;
  std::shared_ptr<Channel<int>> exitCode;
  std::function<void(bool force)> stop = {};
};

// ExecTarrowCommand starts "tarrow --no-host-key-check <args…>" in the
// project folder ("--log-level debug" appended when debug logging is on) and
// returns at once. Its errors: the project folder path cannot be had, or
// Ondra has been told to stop (ReceivedStopSignal); then nothing is started.
//
// While a tool runs, Ondra's own interrupt, terminate and hang-up signals
// are passed on to it and to everything it started (they run in a group of
// their own, which the terminal's ctrl+c does not reach), instead of ending
// Ondra and leaving them behind. A tool that is missing or cannot start gives
// a closed line channel and the exit code -1.
//
// lineBuffer: lines the channel holds before the tool waits. None (the
// default) hands each line over as the reader takes it; a screen that draws
// while the tool prints asks for room, so the tool runs on while it draws.
Result<TarrowRun> ExecTarrowCommand(std::vector<std::string> args, std::size_t lineBuffer = 0);

// ReadSome fills part of a buffer and gives the byte count, 0 at the end.
using ReadSome = std::function<std::size_t(std::span<char>)>;

// streamOutput sends every line of a stream on the channel until the stream
// ends: lines split at "\n", one "\r" before it dropped, a last line without
// a line end delivered, bytes passed on as they are (no encoding check).
void streamOutput(const ReadSome& read, Channel<std::string>& lines);

// ReceivedStopSignal is the first interrupt, terminate or hang-up signal
// that came while a tool ran and was passed on to it; none until then.
std::optional<platform::Signal> ReceivedStopSignal();
// ForgetStopSignal lets tools start again after one: for a process that goes
// on after a stop it has handled (the tests).
void ForgetStopSignal();

// EndRunningTools asks every tool still running to end and waits, up to
// limit, until each has ended with everything it started; whatever is left
// then is killed. Nothing happens when no tool runs.
void EndRunningTools(std::chrono::milliseconds limit);

// ToolEnding tells how the tool ended from its exit code: "Tarrow was ended
// by signal 15 (SIGTERM)", "Tarrow ended with status 2", "Tarrow could not be
// started".
std::string ToolEnding(int exitCode);

// StopReason names a signal that stopped a run: "stopped by signal 2
// (SIGINT)".
std::string StopReason(platform::Signal signal);

// TarrowArguments is the full argument list the tool receives for the
// caller's arguments.
std::vector<std::string> TarrowArguments(const std::vector<std::string>& args);

}  // namespace ondra::utils
