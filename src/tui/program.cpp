#include "tui/program.h"

#include <algorithm>
#include <deque>
#include <iostream>
#include <optional>
#include <thread>

#include "platform/console.h"
#include "platform/signals.h"
#include "platform/terminal.h"
#include "tui/console_cells.h"
#include "tui/executor.h"
#include "tui/inbox.h"
#include "tui/key_decoder.h"
#include "tui/renderer.h"

namespace ondra::tui {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kFrameInterval = std::chrono::microseconds(1'000'000 / 60);

// The terminal changed size, for the renderer alone: the model hears of it
// from whoever watches the size for it.
struct TerminalResizedMsg {
  int width = 0;
  int height = 0;
};

// Runs on its own thread and owns only shared state, so it can never touch a
// program that has gone.
void ReadKeys(std::shared_ptr<platform::InputSource> input, std::shared_ptr<detail::Inbox> inbox,
              std::chrono::milliseconds escapeTimeout, bool quitAtEnd) {
  KeyDecoder decoder;
  std::string buffer;
  while (true) {
    buffer.clear();
    auto timeout = decoder.Waiting() ? escapeTimeout : std::chrono::milliseconds(-1);
    auto status = input->Read(buffer, timeout);
    if (status == platform::InputSource::Status::Stopped) return;
    if (status == platform::InputSource::Status::Closed) {
      for (auto& key : decoder.Flush()) inbox->Post(std::move(key));
      // A terminal whose input has gone (hang-up) will never quit by a key.
      if (quitAtEnd) inbox->Post(QuitMsg{});
      return;
    }
    auto keys =
        status == platform::InputSource::Status::Data ? decoder.Feed(buffer) : decoder.Flush();
    for (auto& key : keys) inbox->Post(std::move(key));
  }
}

}  // namespace

struct Program::Loop {
  Loop(Model& model, const ProgramOptions& options, std::shared_ptr<detail::Inbox> inbox)
      : model_(model),
        options_(options),
        inbox_(std::move(inbox)),
        executor_(inbox_),
        renderer_(options.altScreen) {}
  ~Loop() { Stop(); }
  Loop(const Loop&) = delete;
  Loop& operator=(const Loop&) = delete;

  Result<void> Start() {
    platform::TerminalSize size{options_.width, options_.height};
    if (options_.input) {
      input_ = options_.input;
      SubscribeSignals();
    } else {
      if (!platform::IsTerminal(platform::Stream::In)) {
        return Fail("standard input is not a terminal");
      }
      // Listen before the terminal changes: a terminate signal arriving in
      // between must become a quit that restores it, not a bare exit.
      terminal_ = true;
      SubscribeSignals();
      if (auto entered = platform::EnterTerminalMode({options_.altScreen}); !entered) {
        return Fail(entered.error());
      }
      input_ = platform::StandardInput();
      size = platform::GetTerminalSize();
    }
    out_ = options_.output;
    cells_ = terminal_ && out_ == nullptr && options_.altScreen && platform::TerminalTakesCells();
    if (size.width > 0 && size.height > 0) inbox_->Post(WindowSizeMsg{size.width, size.height});
    reader_ = std::thread(ReadKeys, input_, inbox_, options_.escapeTimeout, terminal_);
    Run(model_.Init());
    return {};
  }

  Result<void> Serve() {
    while (!quit_ && !failure_) {
      HandleReady();
      if (quit_ || failure_) break;
      std::optional<Clock::time_point> deadline;
      if (dirty_) deadline = nextFrame_;
      if (auto msg = inbox_->Take(deadline)) {
        Handle(std::move(*msg));
        HandleReady();
        while (!quit_ && !failure_ && !FrameDue()) {
          auto more = inbox_->TryTake();
          if (!more) break;
          Handle(std::move(*more));
          HandleReady();
        }
      }
      if (FrameDue()) Draw();
    }
    if (failure_) return Fail(*failure_);
    if (dirty_) Draw();
    return {};
  }

  // Stop undoes Start in reverse; safe to call twice.
  void Stop() {
    if (stopped_) return;
    stopped_ = true;
    if (signalId_ != 0) platform::UnsubscribeSignals(signalId_);
    if (input_) input_->Stop();
    if (reader_.joinable()) reader_.join();
    if (options_.render) Write(renderer_.Finish());
    inbox_->End();
    executor_.WaitIdle(options_.commandGrace);
    if (terminal_) platform::RestoreTerminal();
  }

 private:
  void SubscribeSignals() {
    if (!options_.quitOnSignals && !terminal_) return;
    auto inbox = inbox_;
    bool quitOnSignals = options_.quitOnSignals;
    bool terminal = terminal_;
    bool resizeMessages = options_.resizeMessages;
    signalId_ = platform::SubscribeSignals(
        {platform::Signal::Terminate, platform::Signal::HangUp, platform::Signal::Interrupt,
         platform::Signal::WindowChange},
        [inbox, quitOnSignals, terminal, resizeMessages](platform::Signal signal) {
          if (signal == platform::Signal::WindowChange) {
            if (!terminal) return;
            auto size = platform::GetTerminalSize();
            if (resizeMessages) {
              inbox->Post(WindowSizeMsg{size.width, size.height});
            } else {
              inbox->Post(TerminalResizedMsg{size.width, size.height});
            }
          } else if (quitOnSignals) {
            inbox->Post(QuitMsg{});
          }
        });
  }

  bool FrameDue() const { return dirty_ && Clock::now() >= nextFrame_; }

  void Handle(Msg msg) {
    if (const auto* failed = MsgAs<detail::CommandFailedMsg>(msg)) {
      failure_ = Error("command failed: " + failed->what);
      return;
    }
    if (const auto* resized = MsgAs<TerminalResizedMsg>(msg)) {
      renderer_.Resize(resized->width, resized->height);
      dirty_ = true;
      return;
    }
    if (options_.filter) {
      msg = options_.filter(model_, std::move(msg));
      if (!msg.has_value()) return;
    }
    if (MsgAs<QuitMsg>(msg)) {
      quit_ = true;
      return;
    }
    if (MsgAs<ClearScreenMsg>(msg)) {
      renderer_.ClearScreen();
      dirty_ = true;
      return;
    }
    if (const auto* group = MsgAs<BatchMsg>(msg)) {
      if (!TakeIfReady(group->cmds)) executor_.Start([msg] { return msg; });
      return;
    }
    if (const auto* group = MsgAs<SequenceMsg>(msg)) {
      if (!TakeIfReady(group->cmds)) executor_.Start([msg] { return msg; });
      return;
    }
    if (const auto* size = MsgAs<WindowSizeMsg>(msg)) renderer_.Resize(size->width, size->height);
    auto result = model_.Update(msg);
    model_ = std::move(result.model);
    Run(std::move(result.cmd));
    dirty_ = true;
  }

  // Run starts a command: a ready one's message waits in ready_, ahead of
  // the inbox; any other runs on a thread of its own.
  void Run(Cmd cmd) {
    if (!cmd) return;
    if (const auto* now = cmd.target<ReadyCmd>()) {
      ready_.push_back(now->msg);
      return;
    }
    executor_.Start(std::move(cmd));
  }

  // TakeIfReady queues the messages of commands that are all ready, in
  // their order; false (nothing queued) when one is not.
  bool TakeIfReady(const std::vector<Cmd>& cmds) {
    for (const auto& cmd : cmds) {
      if (!IsReady(cmd)) return false;
    }
    for (const auto& cmd : cmds) Run(cmd);
    return true;
  }

  // HandleReady hands on every ready message, those they bring included.
  void HandleReady() {
    while (!ready_.empty() && !quit_ && !failure_) {
      Msg next = std::move(ready_.front());
      ready_.pop_front();
      Handle(std::move(next));
    }
  }

  void Draw() {
    dirty_ = false;
    if (!options_.render) return;
    if (cells_) {
      DrawCells();
      return;
    }
    std::string bytes = renderer_.Frame(model_.View());
    nextFrame_ = Clock::now() + kFrameInterval;
    Write(bytes);
  }

  // DrawCells writes the rows that changed, each run of consecutive rows in
  // one write.
  void DrawCells() {
    auto rows = renderer_.FrameRows(model_.View());
    nextFrame_ = Clock::now() + kFrameInterval;
    if (rows.empty()) return;
    auto size = platform::GetTerminalSize();
    const auto& lines = renderer_.lines();
    for (const auto& run :
         CellRuns(lines, rows, size.width, platform::TerminalDefaultAttributes())) {
      platform::WriteTerminalCells(run.firstRow, size.width, run.cells);
    }
    // Where the escape-sequence frame leaves it: the start of its last line.
    platform::PlaceTerminalCursor(0, std::max(0, static_cast<int>(lines.size()) - 1));
  }

  void Write(std::string_view bytes) {
    if (bytes.empty()) return;
    if (out_) {
      *out_ << bytes;
      out_->flush();
      return;
    }
    std::cout.flush();
    platform::WriteToTerminal(bytes);
  }

  Model& model_;
  const ProgramOptions& options_;
  std::shared_ptr<detail::Inbox> inbox_;
  detail::Executor executor_;
  Renderer renderer_;
  std::shared_ptr<platform::InputSource> input_;
  std::ostream* out_ = nullptr;  // null: straight to the terminal
  std::thread reader_;
  int signalId_ = 0;
  bool terminal_ = false;
  bool cells_ = false;  // frames as console cells rather than escape sequences
  bool stopped_ = false;
  bool quit_ = false;
  // Messages of ready commands, handed on before the inbox's next one.
  std::deque<Msg> ready_;
  bool dirty_ = true;
  Clock::time_point nextFrame_{};
  std::optional<Error> failure_;
};

Program::Program(Model model, ProgramOptions options)
    : model_(std::move(model)),
      options_(std::move(options)),
      inbox_(std::make_shared<detail::Inbox>()) {}

Program::~Program() { inbox_->End(); }

Result<Model> Program::Run() {
  if (inbox_->Ended()) return Fail("program has already run");
  Loop loop(model_, options_, inbox_);
  if (auto started = loop.Start(); !started) {
    loop.Stop();
    return FailWrap("error starting program", started.error());
  }
  Result<void> served;
  try {
    served = loop.Serve();
  } catch (const std::exception& error) {
    served = Fail(std::string("program failed: ") + error.what());
  } catch (...) {
    served = Fail("program failed: unknown exception");
  }
  loop.Stop();
  if (!served) return Fail(served.error());
  return model_;
}

bool Program::Send(Msg msg) { return inbox_->Send(std::move(msg)); }

void Program::Quit() { inbox_->Post(QuitMsg{}); }

void RestoreTerminal() { platform::RestoreTerminal(); }

}  // namespace ondra::tui
