#include "utils/log.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>

#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>

#include "platform/console.h"
#include "platform/terminal.h"
#include "utils/log_format.h"

namespace ondra::log {
namespace {

spdlog::level::level_enum ToSpd(Level level) {
  switch (level) {
    case Level::Fatal:
      return spdlog::level::critical;
    case Level::Error:
      return spdlog::level::err;
    case Level::Warning:
      return spdlog::level::warn;
    case Level::Info:
      return spdlog::level::info;
    case Level::Debug:
      return spdlog::level::debug;
  }
  return spdlog::level::info;
}

Level FromSpd(spdlog::level::level_enum level) {
  switch (level) {
    case spdlog::level::critical:
      return Level::Fatal;
    case spdlog::level::err:
      return Level::Error;
    case spdlog::level::warn:
      return Level::Warning;
    case spdlog::level::info:
      return Level::Info;
    default:
      return Level::Debug;
  }
}

const auto kStart = std::chrono::steady_clock::now();

class RecordFormatter final : public spdlog::formatter {
 public:
  RecordFormatter(Format format, bool toTerminal) : format_(format), toTerminal_(toTerminal) {}

  void format(const spdlog::details::log_msg& msg, spdlog::memory_buf_t& dest) override {
    auto elapsed = [] {
      return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() -
                                                              kStart);
    };
    AppendRecord(dest, format_, FromSpd(msg.level),
                 std::string_view(msg.payload.data(), msg.payload.size()), msg.time, elapsed,
                 toTerminal_);
  }
  std::unique_ptr<spdlog::formatter> clone() const override {
    return std::make_unique<RecordFormatter>(format_, toTerminal_);
  }

 private:
  Format format_;
  bool toTerminal_;
};

// OutputSink writes to standard output, an owned file or a writer callback.
class OutputSink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  ~OutputSink() override {
    if (owned_ != nullptr) std::fclose(owned_);
  }

  void UseStdout() {
    std::lock_guard lock(mutex_);
    Replace(stdout, nullptr);
  }
  void UseFile(std::FILE* file) {
    std::lock_guard lock(mutex_);
    Replace(file, file);
  }
  void UseWriter(std::function<void(std::string_view)> writer) {
    std::lock_guard lock(mutex_);
    Replace(nullptr, nullptr);
    writer_ = std::move(writer);
  }
  void SetBatching(bool on) { batching_ = on; }
  bool ToTerminal() {
    std::lock_guard lock(mutex_);
    return file_ == stdout && platform::IsTerminal(platform::Stream::Out);
  }

  // ToStderr writes a record to standard error in the current format, and
  // to the sink too unless the sink is standard output.
  void ToStderr(const spdlog::details::log_msg& msg) {
    if (writing_) {
      // A record reported while this thread writes one (a log file that
      // cannot be written is fatal): the sink is busy, standard error is not.
      std::fwrite(msg.payload.data(), 1, msg.payload.size(), stderr);
      std::fputc('\n', stderr);
      std::fflush(stderr);
      return;
    }
    std::lock_guard lock(mutex_);
    spdlog::memory_buf_t text;
    formatter_->format(msg, text);
    if (file_ != stdout) {
      if (writer_) {
        writing_ = true;
        writer_(std::string_view(text.data(), text.size()));
        writing_ = false;
      } else if (file_ != nullptr) {
        std::fwrite(text.data(), 1, text.size(), file_);
        std::fflush(file_);
      }
    } else {
      // What went to standard output before comes first.
      std::fflush(stdout);
    }
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
  }

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    spdlog::memory_buf_t text;
    formatter_->format(msg, text);
    if (writer_) {
      writing_ = true;
      writer_(std::string_view(text.data(), text.size()));
      writing_ = false;
      return;
    }
    std::fwrite(text.data(), 1, text.size(), file_);
    if (!batching_) std::fflush(file_);
  }
  void flush_() override {
    if (file_ != nullptr) std::fflush(file_);
  }

 private:
  void Replace(std::FILE* file, std::FILE* owned) {
    if (file_ != nullptr) std::fflush(file_);
    if (owned_ != nullptr && owned_ != owned) std::fclose(owned_);
    file_ = file;
    owned_ = owned;
    writer_ = nullptr;
  }

  std::FILE* file_ = stdout;
  std::FILE* owned_ = nullptr;
  std::function<void(std::string_view)> writer_;
  std::atomic<bool> batching_{false};
  // Set while this thread hands a record to the writer.
  static inline thread_local bool writing_ = false;
};

struct State {
  std::shared_ptr<OutputSink> sink = std::make_shared<OutputSink>();
  spdlog::logger logger{"ondra", sink};
  std::atomic<Level> level{Level::Info};
  std::atomic<Format> format{Format::Plain};
};

State& state() {
  static State* instance = [] {
    auto* s = new State;  // never destroyed: background tasks may log during exit
    s->logger.set_level(spdlog::level::trace);
    s->logger.flush_on(spdlog::level::critical);
    return s;
  }();
  return *instance;
}

void ApplyFormat() {
  State& s = state();
  s.sink->set_formatter(std::make_unique<RecordFormatter>(s.format.load(), s.sink->ToTerminal()));
}

}  // namespace

void Init() {
  UseStdout();
  SetFormat(Format::KeyValue);
  SetLevel(Level::Warning);
  Debug("logging initialized.");
}

void SetLevel(Level level) { state().level = level; }
Level GetLevel() { return state().level; }

void SetFormat(Format format) {
  state().format = format;
  ApplyFormat();
}

void UseStdout() {
  state().sink->UseStdout();
  ApplyFormat();
}
void UseFile(std::FILE* file) {
  state().sink->UseFile(file);
  ApplyFormat();
}
void UseWriter(std::function<void(std::string_view)> writer) {
  state().sink->UseWriter(std::move(writer));
  ApplyFormat();
}

void SetBatching(bool on) {
  state().sink->SetBatching(on);
  if (!on) Flush();
}
void Flush() { state().logger.flush(); }

bool Enabled(Level level) { return static_cast<int>(level) <= static_cast<int>(GetLevel()); }

void Write(Level level, std::string_view message) {
  State& s = state();
  if (!Enabled(level)) return;
  // Reading the clock is a good part of a plan line's cost: the plain form
  // shows no time, so it is read only for the forms that do.
  auto when =
      FormatUsesTime(s.format.load()) ? spdlog::log_clock::now() : spdlog::log_clock::time_point{};
  s.logger.log(when, spdlog::source_loc{}, ToSpd(level), std::string_view(message));
}

void Report(Level level, std::string_view message) {
  State& s = state();
  auto when =
      FormatUsesTime(s.format.load()) ? spdlog::log_clock::now() : spdlog::log_clock::time_point{};
  spdlog::details::log_msg record(when, spdlog::source_loc{}, "ondra", ToSpd(level), message);
  s.sink->ToStderr(record);
}

void WriteFatal(std::string_view message) {
  // A full-screen program draws on the alternate screen, which leaving it
  // wipes: the terminal is given back first, so that the line is written
  // where the user can still read it.
  (void)platform::ReleaseTerminalForExit();
  Report(Level::Fatal, message);
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(1);
}

}  // namespace ondra::log
