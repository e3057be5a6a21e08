// The renderer's cost for a 120x40 view in which one line changed, against a
// full repaint of the same view as the baseline.

#include <benchmark/benchmark.h>

#include <string>

#include "tui/renderer.h"

namespace {

// Draws two views that differ only in the number on row 20, in turn, and reports bytes per frame
// beside the time. One case lets the renderer remember the previous frame; the other makes it
// forget before each one.
constexpr int kWidth = 120;
constexpr int kHeight = 40;

std::string View(int changingValue) {
  std::string view;
  for (int row = 0; row < kHeight; ++row) {
    if (row > 0) view += '\n';
    std::string line = "\x1b[1mrow " + std::to_string(row) + "\x1b[0m ✅ ";
    if (row == 20) line += "value " + std::to_string(changingValue) + " ";
    while (line.size() < kWidth + 14) line += "abcdefghij";
    // The filling loop can overshoot, so the row is cut to 134 bytes, of which 8 are escape
    // sequences and 3 the emoji.
    view += line.substr(0, kWidth + 14);
  }
  return view;
}

void BM_OneChangedLine(benchmark::State& state) {
  ondra::tui::Renderer renderer(true);
  renderer.Resize(kWidth, kHeight);
  std::string views[2] = {View(1), View(2)};
  // Drawn outside the timing; the loop then starts with views[1], so its first frame already has
  // one changed row.
  renderer.Frame(views[0]);
  size_t bytes = 0;
  int i = 0;
  for (auto _ : state) {
    std::string out = renderer.Frame(views[++i % 2]);
    bytes += out.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["bytes/frame"] = static_cast<double>(bytes) / state.iterations();
}
BENCHMARK(BM_OneChangedLine);

void BM_FullRepaint(benchmark::State& state) {
  ondra::tui::Renderer renderer(true);
  std::string views[2] = {View(1), View(2)};
  size_t bytes = 0;
  int i = 0;
  for (auto _ : state) {
    renderer.Resize(kWidth, kHeight);  // forces every line out
    std::string out = renderer.Frame(views[++i % 2]);
    bytes += out.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["bytes/frame"] = static_cast<double>(bytes) / state.iterations();
}
BENCHMARK(BM_FullRepaint);

}  // namespace

BENCHMARK_MAIN();
