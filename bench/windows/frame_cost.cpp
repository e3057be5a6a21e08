// A frame's cost on a Windows console, drawn the ways Ondra can: as escape
// sequences (the renderer's bytes through WriteToTerminal) and as cells
// (the rows that changed through WriteTerminalCells), the cells written
// either a call per row or a call per run of consecutive rows, as the
// program does. Each round draws the same alternating views every way,
// whole screens changing and one line changing, so all are measured in the
// same run and conditions. Writes the figures to the file named by its
// first argument.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/terminal.h"
#include "tui/console_cells.h"
#include "tui/renderer.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace ondra;

// A screen like the wizard's: a coloured title, a box, text, a help bar;
// seed changes every line's text, or only one line's when oneLine.
std::string View(int width, int height, int seed, bool oneLine) {
  std::string view;
  for (int row = 0; row < height; ++row) {
    if (row > 0) view += '\n';
    int value = oneLine && row != height / 2 ? 0 : seed;
    std::string text = "\x1b[1;38;2;255;0;0mrow " + std::to_string(row) + "\x1b[0m \u2502 " +
                       "\x1b[38;5;33mvalue " + std::to_string(value) + "\x1b[0m ";
    int cells = 12 + static_cast<int>(std::to_string(row).size() + std::to_string(value).size());
    while (cells < width - 1) {
      text += static_cast<char>('a' + (cells + value) % 26);
      ++cells;
    }
    view += text;
  }
  return view;
}

double Sequences(const std::vector<std::string>& views, int width, int height, int frames) {
  tui::Renderer renderer(true);
  renderer.Resize(width, height);
  platform::WriteToTerminal(renderer.Frame(views[1]));
  auto start = Clock::now();
  for (int i = 0; i < frames; ++i) platform::WriteToTerminal(renderer.Frame(views[i % 2]));
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / frames;
}

void DrawCells(tui::Renderer& renderer, const std::string& view, int width, bool perRow) {
  const auto defaults = platform::TerminalDefaultAttributes();
  const auto rows = renderer.FrameRows(view);
  if (perRow) {
    for (int row : rows) {
      std::string_view line;
      if (row < static_cast<int>(renderer.lines().size())) line = renderer.lines()[row];
      platform::WriteTerminalCells(row, width, tui::ConsoleCells(line, width, defaults));
    }
  } else {
    for (const auto& run : tui::CellRuns(renderer.lines(), rows, width, defaults)) {
      platform::WriteTerminalCells(run.firstRow, width, run.cells);
    }
  }
  platform::PlaceTerminalCursor(0, static_cast<int>(renderer.lines().size()) - 1);
}

double Cells(const std::vector<std::string>& views, int width, int height, int frames,
             bool perRow) {
  tui::Renderer renderer(true);
  renderer.Resize(width, height);
  DrawCells(renderer, views[1], width, perRow);
  auto start = Clock::now();
  for (int i = 0; i < frames; ++i) DrawCells(renderer, views[i % 2], width, perRow);
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / frames;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: frame_cost RESULT_FILE [ROUNDS] [FRAMES]\n");
    return 2;
  }
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  const int frames = argc > 3 ? std::atoi(argv[3]) : 20;
  if (auto entered = platform::EnterTerminalMode({true}); !entered) {
    std::fprintf(stderr, "%s\n", entered.error().message().c_str());
    return 1;
  }
  if (!platform::TerminalTakesCells()) {
    platform::RestoreTerminal();
    std::fprintf(stderr, "standard output is not a console\n");
    return 1;
  }
  const auto size = platform::GetTerminalSize();
  std::vector<double> results[6];
  for (int round = 0; round < rounds; ++round) {
    for (int kind = 0; kind < 2; ++kind) {
      bool oneLine = kind == 1;
      std::vector<std::string> views{View(size.width, size.height, round * 2 + 1, oneLine),
                                     View(size.width, size.height, round * 2 + 2, oneLine)};
      results[kind * 3].push_back(Sequences(views, size.width, size.height, frames));
      results[kind * 3 + 1].push_back(Cells(views, size.width, size.height, frames, true));
      results[kind * 3 + 2].push_back(Cells(views, size.width, size.height, frames, false));
    }
  }
  platform::RestoreTerminal();
  FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) return 1;
  const char* names[2] = {"every line changes", "one line changes"};
  for (int kind = 0; kind < 2; ++kind) {
    double sequences = Median(results[kind * 3]);
    double perRow = Median(results[kind * 3 + 1]);
    double runs = Median(results[kind * 3 + 2]);
    std::fprintf(out,
                 "%dx%d, %s: sequences %.3f ms/frame; cells a call per row %.3f ms/frame "
                 "(%.2f of sequences), a call per run of rows %.3f ms/frame (%.2f of sequences, "
                 "%.2f of a call per row)\n",
                 size.width, size.height, names[kind], sequences, perRow, perRow / sequences, runs,
                 runs / sequences, runs / perRow);
  }
  std::fclose(out);
  return 0;
}
