// Hand-off and plan-log streaming rates. Baselines in the same run: a
// hand-off through a plain mutex and condition variable queue, and the tool
// simulator's lines read straight from the runner without logging.

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "base/channel.h"
#include "corvane/corvane_action.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "utils/exec_tarrow_command.h"
#include "utils/log.h"

namespace {

using ondra::Channel;

// Measures how fast strings pass from sender threads to a receiver, and how fast simulated plan
// lines travel from the runner to the log. The hand-off cases create and join their threads inside
// each iteration, so that cost is part of the time. The plan cases change the process environment,
// and the settings stay in force for whatever runs later. The two logging cases redirect the
// shared log to /dev/null and go back to stdout when done.
constexpr int kHandOffs = 200000;

// PlainRendezvous is the textbook unbuffered hand-off: every value parks and
// wakes through a condition variable.
class PlainRendezvous {
 public:
  // Returns only once the value has been taken: the first wait needs an empty slot, the second
  // lasts until Receive clears full_.
  void Send(std::string value) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !full_; });
    slot_ = std::move(value);
    full_ = true;
    changed_.notify_all();
    changed_.wait(lock, [&] { return !full_; });
  }
  std::string Receive() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return full_; });
    // full_ is cleared before the string is moved out, but the lock is held until the return value
    // is built, so a woken sender cannot overwrite slot_ too early.
    full_ = false;
    changed_.notify_all();
    return std::move(slot_);
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string slot_;
  bool full_ = false;
};

void BM_HandOffPlainCondVar(benchmark::State& state) {
  for (auto _ : state) {
    PlainRendezvous channel;
    std::thread sender([&] {
      for (int i = 0; i < kHandOffs; ++i) channel.Send("line");
    });
    for (int i = 0; i < kHandOffs; ++i) benchmark::DoNotOptimize(channel.Receive());
    sender.join();
  }
  // Counts hand-offs, not iterations, so the reported rate is values per second.
  state.SetItemsProcessed(state.iterations() * kHandOffs);
}
// The work is spread over two threads, so wall time is used; the default would count only this
// thread's CPU time.
BENCHMARK(BM_HandOffPlainCondVar)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HandOffChannel(benchmark::State& state) {
  for (auto _ : state) {
    Channel<std::string> channel(static_cast<std::size_t>(state.range(0)));
    std::thread sender([&] {
      for (int i = 0; i < kHandOffs; ++i) channel.Send("line");
      // The receiver does not count values; closing the channel is what ends its loop.
      channel.Close();
    });
    while (auto line = channel.Receive()) benchmark::DoNotOptimize(line);
    sender.join();
  }
  state.SetItemsProcessed(state.iterations() * kHandOffs);
}
BENCHMARK(BM_HandOffChannel)->Arg(0)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HandOffChannelFourSenders(benchmark::State& state) {
  for (auto _ : state) {
    Channel<std::string> channel(0);
    std::vector<std::thread> senders;
    for (int s = 0; s < 4; ++s) {
      senders.emplace_back([&] {
        // Each sender passes 200000 / 4 = 50000 values. The receiver counts to 200000 instead of
        // waiting for a close, so kHandOffs must stay divisible by four or it would wait for
        // values nobody sends.
        for (int i = 0; i < kHandOffs / 4; ++i) channel.Send("line");
      });
    }
    for (int i = 0; i < kHandOffs; ++i) benchmark::DoNotOptimize(channel.Receive());
    for (auto& sender : senders) sender.join();
  }
  state.SetItemsProcessed(state.iterations() * kHandOffs);
}
BENCHMARK(BM_HandOffChannelFourSenders)->Unit(benchmark::kMillisecond)->UseRealTime();

struct SimulatorLines {
  explicit SimulatorLines(long lines) {
    auto path = ondra::platform::GetEnv("PATH").value_or("");
    // The simulator's folder goes first in PATH, so its tool is found ahead of an installed one.
    ondra::platform::SetEnv("PATH", std::string(ONDRA_SIMULATOR_DIR) + ":" + path, true);
    ondra::platform::SetEnv("TARROW_SIM_SCENARIO", "lines", true);
    ondra::platform::SetEnv("TARROW_SIM_LINES", std::to_string(lines), true);
    std::filesystem::create_directories(".TProject");
  }
};

constexpr long kPlanLines = 1000000;

// Baseline: the runner's lines taken from the channel, not logged.
void BM_RunnerLinesOnly(benchmark::State& state) {
  SimulatorLines simulator(kPlanLines);
  for (auto _ : state) {
    auto run =
        ondra::utils::ExecTarrowCommand({"plan", "run", "corvane::install", "--params", "{}"});
    long count = 0;
    while (auto line = run->lines->Receive()) ++count;
    // Taken after the lines are drained, since nobody would receive them while this waits.
    run->exitCode->Receive();
    if (count != kPlanLines) state.SkipWithError("lines lost");
  }
  state.SetItemsProcessed(state.iterations() * kPlanLines);
}
// A fixed count: three runs of a million lines each.
BENCHMARK(BM_RunnerLinesOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_RunCORVANEActionToDevNull(benchmark::State& state) {
  SimulatorLines simulator(kPlanLines);
  std::FILE* devNull = std::fopen("/dev/null", "w");
  ondra::log::UseFile(devNull);
  for (auto _ : state) {
    auto result =
        ondra::corvane::RunCORVANEAction("install", R"({"primary_host":"host.invalid"})", {});
    if (!result) state.SkipWithError(result.error().message().c_str());
  }
  ondra::log::UseStdout();
  state.SetItemsProcessed(state.iterations() * kPlanLines);
}
BENCHMARK(BM_RunCORVANEActionToDevNull)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// The consumer's own cost per line: the time stamp, formatting and writing.
void BM_LogPlanLineOnly(benchmark::State& state) {
  std::FILE* devNull = std::fopen("/dev/null", "w");
  ondra::log::UseFile(devNull);
  ondra::log::SetBatching(true);
  std::string line = "  Notice: /Stage[main]/Corvane::Config/File[node1.conf]/content: changed";
  for (auto _ : state) ondra::log::Info("{} {}", ondra::Rfc3339Now(), line);
  // Batched lines must go out while the log still points at /dev/null, before stdout is restored.
  ondra::log::Flush();
  ondra::log::SetBatching(false);
  ondra::log::UseStdout();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LogPlanLineOnly);

}  // namespace

BENCHMARK_MAIN();
