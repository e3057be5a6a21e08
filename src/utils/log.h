#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace ondra::log {

// The one process-wide logger. Levels, most severe first; a record is written
// when its level is at or above the threshold.
enum class Level { Fatal, Error, Warning, Info, Debug };

// How a record is turned into text.
enum class Format {
  Plain,            // the bare message and a line end
  KeyValue,         // time="…" level=… msg="…", full timestamps
  KeyValueDefault,  // the same with the library's defaults: on a terminal LEVEL[secs] msg
  TimeMessage,      // "%time% %msg%\n", the wizard's debug log file
};

// Init is start-up logging: key-value text with full timestamps to standard
// output, threshold warning.
void Init();

void SetLevel(Level level);
Level GetLevel();
inline bool DebugEnabled() { return GetLevel() == Level::Debug; }

void SetFormat(Format format);

// Output goes to standard output, to a file the logger then owns (closed at
// exit), or to a writer (tests).
void UseStdout();
void UseFile(std::FILE* file);
void UseWriter(std::function<void(std::string_view)> writer);

// Records are flushed one by one unless batching is on; a batching caller
// must Flush when it pauses (the plan log does this when it waits for input).
void SetBatching(bool on);
void Flush();

// Enabled tells whether records of this level are written.
bool Enabled(Level level);

void Write(Level level, std::string_view message);
[[noreturn]] void WriteFatal(std::string_view message);

// Report writes the record that says why the process ends with its job not
// done. It goes to standard error in the current format, whatever the
// threshold; when the logger writes elsewhere than standard output (the
// wizard's log file or log writer) it goes there as well, so the log tells
// the whole story and the terminal shows the reason once.
void Report(Level level, std::string_view message);

// Emit formats a record on the stack (no allocation for the usual short
// message) and writes it.
template <typename... Args>
void Emit(Level level, fmt::format_string<Args...> format, Args&&... args) {
  if (!Enabled(level)) return;
  fmt::memory_buffer text;
  fmt::format_to(fmt::appender(text), format, std::forward<Args>(args)...);
  Write(level, std::string_view(text.data(), text.size()));
}

template <typename... Args>
void Debug(fmt::format_string<Args...> format, Args&&... args) {
  if (DebugEnabled()) Emit(Level::Debug, format, std::forward<Args>(args)...);
}
template <typename... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
  Emit(Level::Info, format, std::forward<Args>(args)...);
}
template <typename... Args>
void Warning(fmt::format_string<Args...> format, Args&&... args) {
  Emit(Level::Warning, format, std::forward<Args>(args)...);
}
template <typename... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
  Emit(Level::Error, format, std::forward<Args>(args)...);
}
// Fatal reports (as Report does: standard error, and the log when that is
// elsewhere), then ends the process with status 1. While a full-screen
// program holds the terminal, the terminal is restored first, so that the
// line stays on the screen left behind.
template <typename... Args>
[[noreturn]] void Fatal(fmt::format_string<Args...> format, Args&&... args) {
  WriteFatal(fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace ondra::log
