// A small program on the terminal UI core alone, driven by the harness tests
// and the benchmarks: a counter, the window size, the last key (ctrl+c
// included, which must not end it), pastes, a line wider than any window, a
// key that makes Update throw, and an optional flood of messages sent from
// another thread.
//
//   e2e_counter [--normal] [--flood N]
//   keys: "+"/"up" count up, "-"/"down" count down, "c" clear screen,
//         "e" throw, "q" quit

#include <atomic>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>

#include "tui/program.h"

namespace {

using ondra::tui::Cmd;
using ondra::tui::KeyMsg;
using ondra::tui::Msg;
using ondra::tui::MsgAs;
using ondra::tui::WindowSizeMsg;

struct FloodMsg {};

struct Counter {
  int count = 0;
  int width = 0;
  int height = 0;
  long flood = 0;
  std::string lastKey = "none";
  std::string pasted;

  Cmd Init() { return {}; }

  std::pair<Counter, Cmd> Update(const Msg& msg) {
    Counter next = *this;
    if (MsgAs<FloodMsg>(msg)) ++next.flood;
    if (const auto* size = MsgAs<WindowSizeMsg>(msg)) {
      next.width = size->width;
      next.height = size->height;
    }
    const auto* key = MsgAs<KeyMsg>(msg);
    if (!key) return {next, {}};
    if (key->paste) {
      next.pasted = key->text;
      return {next, {}};
    }
    next.lastKey = key->key;
    if (key->key == "+" || key->key == "up") ++next.count;
    if (key->key == "-" || key->key == "down") --next.count;
    if (key->key == "e") throw std::runtime_error("counter asked to fail");
    if (key->key == "c") return {next, ondra::tui::ClearScreen()};
    if (key->key == "q") return {next, ondra::tui::Quit()};
    return {next, {}};
  }

  std::string View() const {
    return "Counter: " + std::to_string(count) + "\n" +                              //
           "Size: " + std::to_string(width) + "x" + std::to_string(height) + "\n" +  //
           "Last key: " + lastKey + "\n" +                                           //
           "Pasted: " + pasted + "\n" +                                              //
           "Status: ✅ ok ❌ no 世界\n" +                                              //
           "Flood: " + std::to_string(flood) + "\n" +                                //
           "Ruler: " + std::string(300, '#');
  }
};

// Sends about rate messages a second until the program ends.
void Flood(ondra::tui::Program& program, int rate) {
  auto interval = std::chrono::nanoseconds(1'000'000'000 / rate);
  auto next = std::chrono::steady_clock::now();
  while (program.Send(FloodMsg{})) {
    next += interval;
    std::this_thread::sleep_until(next);
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool normal = false;
  int flood = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--normal") == 0) normal = true;
    if (std::strcmp(argv[i], "--flood") == 0 && i + 1 < argc) flood = std::atoi(argv[++i]);
  }
  ondra::tui::Program program(Counter{}, {.altScreen = !normal});
  std::thread flooder;
  if (flood > 0) flooder = std::thread(Flood, std::ref(program), flood);
  auto result = program.Run();
  if (flooder.joinable()) flooder.join();
  if (!result) {
    std::cerr << "error: " << result.error().message() << "\n";
    return 1;
  }
  std::cout << "Final count: " << result->As<Counter>()->count << "\n";
  return 0;
}
