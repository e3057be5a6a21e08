// The wizard command below the recommended terminal size: its tip, and the
// log file named before the user answers it.

#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <re2/re2.h>
#include <nlohmann/json.hpp>

#include "e2e/terminal.h"
#include "support/build_paths.h"
#include "unit/cli/ondra_run.h"

namespace ondra::testing {
namespace {

using namespace std::chrono_literals;

// The local time as log file names carry it; the form sorts as time does.
std::string Stamp(std::chrono::system_clock::time_point when) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d_%H%M%S", &local);
  return text;
}

std::string Now() { return Stamp(std::chrono::system_clock::now()); }

class SizeTip : public ::testing::Test {
 protected:
  e2e::Terminal& Start(int cols, int rows) {
    const char* path = std::getenv("PATH");
    e2e::TerminalOptions options;
    options.program = ondra::test::OndraBinary();
    options.args = {"wizard"};
    options.env = {{"PATH", std::string(ondra::test::SimulatorDir()) + ":" + (path ? path : "")}};
    options.workdir = folder_.dir().string();
    options.cols = cols;
    options.rows = rows;
    terminal_.reset();
    terminal_ = std::make_unique<e2e::Terminal>(options);
    return *terminal_;
  }

  static bool WaitForTip(e2e::Terminal& t) {
    return t.WaitFor([&] { return t.Output().find("Press ENTER") != std::string::npos; }, 10s);
  }

  OndraRun folder_;  // only its scratch folder
  std::unique_ptr<e2e::Terminal> terminal_;
};

TEST_F(SizeTip, BreaksOnlyBetweenWordsAtTheTerminalsWidth) {
  for (int cols : {80, 40}) {
    e2e::Terminal& t = Start(cols, 24);
    ASSERT_TRUE(WaitForTip(t)) << cols << "\n" << t.Output();
    const std::string output = t.Output();
    size_t begin = output.find("Tip: ");
    size_t end = output.find("Press ENTER");
    ASSERT_NE(begin, std::string::npos) << output;
    std::vector<std::string> lines;
    std::string joined;
    std::istringstream tip(output.substr(begin, end - begin));
    for (std::string line; std::getline(tip, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      EXPECT_LE(static_cast<int>(line.size()), cols) << line;
      joined += (joined.empty() ? "" : " ") + line;
      lines.push_back(line);
    }
    // Rejoined at the breaks, the lines give back the tip word for word.
    EXPECT_EQ(joined, fmt::format("Tip: The current dimensions of this terminal window are "
                                  "{}x24. For a better experience, resize to a minimum of 100x30.",
                                  cols));
    EXPECT_GT(lines.size(), 1u);
    // And so they stand on the screen, one to a row.
    std::string screen = t.Screen();
    for (const auto& line : lines) EXPECT_NE(screen.find(line), std::string::npos) << line;
  }
}

TEST_F(SizeTip, TheLogIsNamedForTheStartNotForTheAnswer) {
  const std::string started = Now();
  e2e::Terminal& t = Start(80, 24);
  ASSERT_TRUE(WaitForTip(t)) << t.Output();
  const std::string tipShown = Now();
  // Answer in a later second than any the start can have had.
  ASSERT_TRUE(t.WaitFor([&] { return Now() > tipShown; }, 3s));
  t.SendKey("enter");
  ASSERT_TRUE(t.WaitFor([&] { return t.AltScreen(); }, 10s)) << t.Screen();
  // A terminate signal saves the session, and with it the log's name.
  t.Terminate();
  ASSERT_TRUE(t.WaitForExit(10s).has_value());
  auto session = nlohmann::json::parse(folder_.Read(".lastsession"), nullptr, false);
  ASSERT_TRUE(session.is_object() && session.contains("config") && session["config"].is_object())
      << folder_.Read(".lastsession");
  const std::string name = session["config"].value("OndraLog", "");
  std::string stamp;
  ASSERT_TRUE(RE2::FullMatch(name, R"(OndraLog_(\d{8}_\d{6})\.log)", &stamp)) << name;
  EXPECT_GE(stamp, started);
  EXPECT_LE(stamp, tipShown);
}

}  // namespace
}  // namespace ondra::testing
