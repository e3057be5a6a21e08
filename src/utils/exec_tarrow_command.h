#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/channel.h"
#include "base/error.h"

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
// stop asks the tool to end as a terminate signal would (force: at once);
// its output then ends and its exit code tells how it ended. It does nothing
// once the tool has ended, and is empty for a run without a tool behind it.
struct TarrowRun {
  std::shared_ptr<Channel<std::string>> lines;
  std::shared_ptr<Channel<int>> exitCode;
  std::function<void(bool force)> stop = {};
};

// ExecTarrowCommand starts "tarrow --no-host-key-check <args…>" in the
// project folder ("--log-level debug" appended when debug logging is on) and
// returns at once. Its only error is that the project folder path cannot be
// had; then nothing is started. A tool that is missing or cannot start gives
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

// TarrowArguments is the full argument list the tool receives for the
// caller's arguments.
std::vector<std::string> TarrowArguments(const std::vector<std::string>& args);

}  // namespace ondra::utils
