// Markdown rendering of a whole plan log, as the failure screens do it,
// against the same text through plain word wrap (the floor: one pass over
// the text). Compare the two times of one run; the target for the Markdown
// case is well under 200 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "tui/markdown/markdown.h"
#include "tui/style/style.h"

using namespace ondra::tui;

namespace {

constexpr int kLines = 10000;
constexpr int kWidth = 118;

// The cleaning the screens apply: colour sequences, line feeds, carriage
// returns and tabs removed from each line.
std::string Clean(const std::string& line) {
  std::string out;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\x1b') {
      while (i < line.size() && line[i] != 'm') ++i;
      continue;
    }
    if (line[i] != '\n' && line[i] != '\r' && line[i] != '\t') out += line[i];
  }
  return out;
}

std::string PlanLog() {
  static const char* kTasks[] = {"Gathering Facts", "install packages", "render configuration",
                                 "restart service", "wait for port 8443"};
  std::string log;
  for (int i = 0; i < kLines; ++i) {
    char stamp[32];
    snprintf(stamp, sizeof stamp, "2024-05-01 %02d:%02d:%02d", i / 3600 % 24, i / 60 % 60, i % 60);
    std::string line = stamp;
    switch (i % 5) {
      case 0:
        line += std::string(" TASK [") + kTasks[i % 5] + "] ****************************";
        break;
      case 1:
        line += " \x1b[0;32mok: [host" + std::to_string(i % 7) + ".example.com]\x1b[0m";
        break;
      case 2:
        line += " \x1b[0;33mchanged: [host" + std::to_string(i % 7) +
                ".example.com] => (item=/opt/kx/conf/server_" + std::to_string(i) +
                ".yaml)\x1b[0m\r";
        break;
      case 3:
        line +=
            " PLAY RECAP host1 : ok=12 changed=3 unreachable=0 failed=0 skipped=2 "
            "rescued=0 ignored=0 and a long tail of words to wrap at the width\t";
        break;
      default:
        line += " - msg: \"value_with_underscores and *stars* in it\"";
        break;
    }
    log += Clean(line);
    log += '\n';
  }
  return log;
}

const std::string& Log() {
  static const std::string log = PlanLog();
  return log;
}

void BM_WrapBaseline(benchmark::State& state) {
  style::SetColorProfile(style::Profile::TrueColor);
  for (auto _ : state) benchmark::DoNotOptimize(style::Wrap(Log(), kWidth));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Log().size()));
}
BENCHMARK(BM_WrapBaseline)->Unit(benchmark::kMillisecond);

void BM_MarkdownLog(benchmark::State& state) {
  style::SetColorProfile(style::Profile::TrueColor);
  markdown::Options options;
  options.wordWrap = kWidth;
  options.preserveNewLines = true;
  markdown::Renderer renderer(options);
  for (auto _ : state) benchmark::DoNotOptimize(renderer.Render(Log()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Log().size()));
}
BENCHMARK(BM_MarkdownLog)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
