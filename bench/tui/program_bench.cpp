// Whole-program figures for the terminal UI core, measured on the counter
// test program in a pseudo-terminal:
//   idle     CPU time a resting program uses over 10 s (no timers, no flood),
//            against the wall time as the baseline.
//   latency  time from a key press to its effect on screen while 10,000
//            messages a second flow through the program, against the same
//            measurement with no flood as the baseline, and the frame time.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/terminal.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double CpuSeconds(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int index = 3; fields >> field; ++index) {
    if (index == 14) utime = std::stol(field);
    if (index == 15) {
      stime = std::stol(field);
      break;
    }
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

int Idle() {
  ondra::e2e::Terminal terminal({.program = ONDRA_E2E_COUNTER, .cols = 100, .rows = 30});
  if (!terminal.WaitForText("Size: 100x30")) return 1;
  double before = CpuSeconds(terminal.pid());
  auto start = Clock::now();
  // Nothing on screen changes while it rests: this waits the full 10 s.
  terminal.WaitFor([] { return false; }, 10s);
  double wall = std::chrono::duration<double>(Clock::now() - start).count();
  double used = CpuSeconds(terminal.pid()) - before;
  std::printf("idle: %.3f s CPU over %.1f s wall (%.4f%% of one core; tick %.3f s)\n", used, wall,
              100.0 * used / wall, 1.0 / static_cast<double>(sysconf(_SC_CLK_TCK)));
  return 0;
}

std::vector<double> KeyLatencies(const std::vector<std::string>& args, int presses) {
  ondra::e2e::Terminal terminal(
      {.program = ONDRA_E2E_COUNTER, .args = args, .cols = 100, .rows = 30});
  std::vector<double> millis;
  if (!terminal.WaitForText("Counter: 0")) return millis;
  auto began = Clock::now();
  for (int i = 1; i <= presses; ++i) {
    // Presses a frame apart, as a person types: back-to-back presses would
    // measure the 60-frames-a-second limit instead.
    terminal.WaitFor([] { return false; }, 20ms);
    auto start = Clock::now();
    terminal.SendKey("+");
    std::string want = "Counter: " + std::to_string(i) + "\n";
    if (!terminal.WaitForText(want, 5s)) break;
    millis.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  terminal.WaitForText("Flood: 1");  // proof the flood was flowing, when asked
  std::string flood = terminal.Screen();
  terminal.SendKey("q");
  terminal.WaitForExit(5s);
  if (!args.empty()) {
    size_t at = flood.find("Flood: ");
    long count = std::stol(flood.substr(at + 7));
    double seconds = std::chrono::duration<double>(Clock::now() - began).count();
    std::printf("  flood: %ld messages taken, about %.0f a second\n", count, count / seconds);
  }
  return millis;
}

void Report(const char* name, std::vector<double> millis, double baselineMedian) {
  if (millis.empty()) {
    std::printf("%s: no measurement\n", name);
    return;
  }
  std::sort(millis.begin(), millis.end());
  double median = millis[millis.size() / 2];
  double p95 = millis[millis.size() * 95 / 100];
  std::printf("%s: median %.2f ms, p95 %.2f ms, max %.2f ms over %zu presses", name, median, p95,
              millis.back(), millis.size());
  if (baselineMedian > 0) std::printf(" (%.2fx the idle median)", median / baselineMedian);
  std::printf("; one frame is 16.67 ms\n");
}

int Latency() {
  auto quiet = KeyLatencies({}, 100);
  auto busy = KeyLatencies({"--flood", "10000"}, 100);
  std::sort(quiet.begin(), quiet.end());
  double baseline = quiet.empty() ? 0 : quiet[quiet.size() / 2];
  Report("key latency, no flood", quiet, 0);
  Report("key latency, 10000 msg/s", busy, baseline);
  return busy.empty() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string what = argc > 1 ? argv[1] : "";
  if (what == "idle") return Idle();
  if (what == "latency") return Latency();
  std::fprintf(stderr, "usage: bench_tui_program idle|latency\n");
  return 2;
}
