// A long plan through the installation progress screen, in a 100 x 30
// pseudo-terminal, against `ondra install` over the same plan in the same
// run:
//   time      from ENTER on the review screen to the success screen, as a
//             ratio of the plain command's time (target: at most 5x);
//   keys      while the plan's lines flow, "up" and "down" scroll the
//             milestone list; time from each press to the scrolled screen,
//             against one frame (16.67 ms);
//   memory    the wizard's peak resident size against the size of the log
//             it wrote.
//
// usage: bench_progress [LINES] (default 100000)

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/install_roads.h"
#include "e2e/terminal.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using ondra::e2e::Terminal;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The plain command's time over the plan, the median of three runs after a
// first one that lays out the project folder.
double PlainSeconds() {
  std::vector<double> times;
  for (int run = 0; run < 4; ++run) {
    auto start = Clock::now();
    int status = std::system("\"" ONDRA_BINARY_PATH "\" install params.json > /dev/null 2>&1");
    if (status != 0) {
      std::fprintf(stderr, "ondra install failed (%d)\n", status);
      return 0;
    }
    if (run > 0) times.push_back(Seconds(Clock::now() - start));
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

long PeakKiB(int pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

std::string ListRows(const Terminal& t) {
  std::string rows;
  for (int row = 3; row < 26; ++row) rows += t.Line(row) + "\n";
  return rows;
}

struct WizardRun {
  double seconds = 0;
  std::vector<double> keyMillis;
  long peakKiB = 0;
};

bool WizardSeconds(WizardRun& out) {
  Terminal t({.program = ONDRA_BINARY_PATH, .args = {"wizard"}, .cols = 100, .rows = 30});
  auto route = ondra::e2e::roads::TrialRoad();
  route.back().actions.clear();
  std::string missed = ondra::e2e::Walk(t, route);
  if (!missed.empty()) {
    std::fprintf(stderr, "%s\n", missed.c_str());
    return false;
  }
  auto start = Clock::now();
  t.SendKey("enter");
  const auto success = ondra::e2e::roads::Success();
  auto done = [&] { return ondra::e2e::Arrived(t, success); };
  // The milestones come first; then the list stands still while the plain
  // lines flow, and every scroll shows.
  if (!t.WaitFor([&] { return t.Screen().find("Finished: step 40 of 40") != std::string::npos; },
                 60s)) {
    std::fprintf(stderr, "no milestones:\n%s\n", t.Screen().c_str());
    return false;
  }
  const char* keys[] = {"up", "down"};
  for (int press = 0; !done(); ++press) {
    t.WaitFor(done, 20ms);
    if (done()) break;
    std::string before = ListRows(t);
    auto pressed = Clock::now();
    t.SendKey(keys[press % 2]);
    if (!t.WaitFor([&] { return done() || ListRows(t) != before; }, 5s)) break;
    if (!done()) {
      out.keyMillis.push_back(Seconds(Clock::now() - pressed) * 1000);
    }
  }
  out.seconds = Seconds(Clock::now() - start);
  out.peakKiB = PeakKiB(t.pid());
  t.SendKey("enter");
  t.WaitForText("Press CTRL+E to exit", 5s);
  t.SendKey("ctrl+e");
  t.WaitForExit(10s);
  return true;
}

long LogBytes() {
  long bytes = 0;
  for (const auto& entry : fs::directory_iterator(".")) {
    if (entry.path().filename().string().rfind("OndraLog_", 0) == 0) {
      bytes += static_cast<long>(entry.file_size());
    }
  }
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  std::string lines = argc > 1 ? argv[1] : "100000";
  fs::path work = fs::temp_directory_path() / ("ondra_bench_progress_" + std::to_string(getpid()));
  fs::create_directories(work / "home");
  fs::current_path(work);
  std::ofstream("params.json")
      << R"({"download_mode":"direct","primary_host":"kx.example.com","version":"2025.8.0"})";
  std::string path = std::string(ONDRA_SIMULATOR_DIR) + ":" + std::getenv("PATH");
  setenv("PATH", path.c_str(), 1);
  setenv("HOME", (work / "home").c_str(), 1);
  setenv("TARROW_SIM_SCENARIO", "lines", 1);
  setenv("TARROW_SIM_LINES", lines.c_str(), 1);
  setenv("TARROW_SIM_MILESTONES", "40", 1);

  double plain = PlainSeconds();
  WizardRun wizard;
  bool ok = plain > 0 && WizardSeconds(wizard);
  long logBytes = LogBytes();
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(work);
  if (!ok) return 1;

  std::printf("plan of %s lines\n", lines.c_str());
  std::printf(
      "ondra install: %.3f s; wizard progress screen: %.3f s; ratio %.2f (target <= 5): %s\n",
      plain, wizard.seconds, wizard.seconds / plain,
      wizard.seconds / plain <= 5 ? "met" : "NOT met");
  auto& keys = wizard.keyMillis;
  if (keys.empty()) {
    std::printf("keys: no press was measured (the plan ended first)\n");
  } else {
    std::sort(keys.begin(), keys.end());
    std::printf(
        "keys: %zu presses, median %.2f ms, p95 %.2f ms, max %.2f ms; one frame is 16.67 ms\n",
        keys.size(), keys[keys.size() / 2], keys[keys.size() * 95 / 100], keys.back());
  }
  std::printf("memory: peak %.1f MiB resident; the wizard's log %.1f MiB (%.2fx)\n",
              wizard.peakKiB / 1024.0, logBytes / 1048576.0,
              logBytes > 0 ? wizard.peakKiB * 1024.0 / static_cast<double>(logBytes) : 0.0);
  return 0;
}
