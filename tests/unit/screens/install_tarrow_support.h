#pragma once

// Fakes and a small loop for the Tarrow screens' tests: scripted download
// and installation tasks that talk over the screen's channels exactly as
// the real ones do, a version check whose answer a test changes, and a
// driver that runs a screen's commands on threads (as the program does),
// answers its data requests and feeds it every message until a condition
// holds or a deadline passes.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "commands.h"
#include "tui/executor.h"
#include "tui/inbox.h"
#include "tui/style/style.h"
#include "wizard/common/messages.h"
#include "wizard/components/kx/screens/installTarrowProgress/installTarrowProgress.h"

namespace ondra::wizard::screens::testing {

namespace progress = installTarrowProgress;
using installTarrow::TarrowFound;

// One step of the fake installation task: a fraction or a text.
struct TaskStep {
  bool isText = false;
  double fraction = 0;
  std::string text;
};
inline TaskStep Sent(double fraction) { return {false, fraction, {}}; }
inline TaskStep Said(std::string text) { return {true, 0, std::move(text)}; }

// Waits with short paces, so a whole installation takes milliseconds.
inline progress::Timing QuickTiming() {
  using std::chrono::milliseconds;
  return {milliseconds(1), milliseconds(1), milliseconds(5000), milliseconds(5000)};
}

// FakeTasks scripts the tasks. A download sends its fractions and closes
// its channel; an installation sends its steps and closes both; either
// may instead fall silent (and is closed when the test ends, which frees
// it). The check answers with found, which a test may change at any time.
class FakeTasks {
 public:
  std::vector<double> download;
  std::vector<TaskStep> install;
  bool downloadFallsSilent = false;
  bool installFallsSilent = false;

  explicit FakeTasks(TarrowFound found = {}) : state_(std::make_shared<State>()) {
    SetFound(std::move(found));
  }
  FakeTasks(const FakeTasks&) = delete;
  FakeTasks& operator=(const FakeTasks&) = delete;
  ~FakeTasks() {
    {
      std::lock_guard lock(state_->mutex);
      for (auto& fractions : state_->fractions) fractions->Close();
      for (auto& output : state_->outputs) output->Close();
    }
    for (auto& thread : state_->threads) thread.join();
  }

  void SetFound(TarrowFound found) {
    std::lock_guard lock(state_->mutex);
    state_->found = std::move(found);
  }
  int DownloadStarts() const { return state_->downloads; }
  int Checks() const { return state_->checks; }

  progress::Tasks Tasks() {
    progress::Tasks tasks;
    tasks.startDownload = [state = state_, steps = download,
                           silent = downloadFallsSilent](progress::Fractions fractions) {
      std::lock_guard lock(state->mutex);
      ++state->downloads;
      state->fractions.push_back(fractions);
      state->threads.emplace_back([fractions, steps, silent] {
        for (double fraction : steps) fractions->Send(fraction);
        if (!silent) fractions->Close();
      });
    };
    tasks.startInstall = [state = state_, steps = install, silent = installFallsSilent](
                             progress::Fractions fractions, progress::Output output) {
      std::lock_guard lock(state->mutex);
      state->fractions.push_back(fractions);
      state->outputs.push_back(output);
      state->threads.emplace_back([fractions, output, steps, silent] {
        for (const TaskStep& step : steps) {
          step.isText ? output->Send(step.text) : fractions->Send(step.fraction);
        }
        if (silent) return;
        fractions->Close();
        output->Close();
      });
    };
    tasks.checkTarrow = [state = state_] {
      std::lock_guard lock(state->mutex);
      ++state->checks;
      return state->found;
    };
    return tasks;
  }

 private:
  struct State {
    std::mutex mutex;
    TarrowFound found;
    std::atomic<int> downloads{0};
    std::atomic<int> checks{0};
    std::vector<progress::Fractions> fractions;
    std::vector<progress::Output> outputs;
    std::vector<std::thread> threads;
  };
  std::shared_ptr<State> state_;
};

// ScreenDriver plays the program and the main model around one screen:
// commands run on threads of their own, data requests are answered from
// data, and the wizard's navigation messages are recorded (Describe's
// names) instead of acted on. Every other message goes to the screen,
// which may replace itself (the failure screen).
class ScreenDriver {
 public:
  explicit ScreenDriver(tui::Model screen, DataStore data = {})
      : screen(std::move(screen)),
        data(std::move(data)),
        inbox_(std::make_shared<tui::detail::Inbox>()),
        executor_(inbox_) {}
  ScreenDriver(const ScreenDriver&) = delete;
  ScreenDriver& operator=(const ScreenDriver&) = delete;
  ~ScreenDriver() {
    inbox_->End();
    EXPECT_TRUE(executor_.WaitIdle(std::chrono::seconds(10))) << "a command never ended";
  }

  void Init() { executor_.Start(screen.Init()); }

  // Key hands a key press to the screen and runs what it asks for.
  void Key(const std::string& name) { Handle(testing::Key(name)); }

  // RunUntil handles messages until done() holds; false when the deadline
  // passed first.
  bool RunUntil(const std::function<bool()>& done,
                std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!done()) {
      auto msg = inbox_->Take(end);
      if (!msg) return done();
      Handle(*msg);
    }
    return true;
  }

  bool Saw(const std::string& name) const {
    return std::find(seen.begin(), seen.end(), name) != seen.end();
  }
  bool ViewHas(const std::string& text) const {
    return tui::style::StripAnsi(screen.View()).find(text) != std::string::npos;
  }
  template <typename M>
  const M* As() const {
    return screen.As<M>();
  }

  tui::Model screen;
  DataStore data;
  std::vector<std::string> seen;  // navigation messages, in order

 private:
  void Handle(const tui::Msg& msg) {
    if (const auto* get = tui::MsgAs<GetDataMsg>(msg)) {
      DataStore values;
      for (const auto& key : get->Values) {
        if (auto it = data.find(key); it != data.end()) values.insert(*it);
      }
      Handle(ReceiveDataMsg{std::move(values)});
      return;
    }
    if (const auto* save = tui::MsgAs<SaveDataMsg>(msg)) {
      for (const auto& [key, value] : save->Values) data[key] = value;
    }
    if (std::string name = Describe(msg); name != "?" && name != "clear") {
      seen.push_back(std::move(name));
      return;
    }
    auto result = screen.Update(msg);
    screen = std::move(result.model);
    executor_.Start(std::move(result.cmd));
  }

  std::shared_ptr<tui::detail::Inbox> inbox_;
  tui::detail::Executor executor_;
};

}  // namespace ondra::wizard::screens::testing
