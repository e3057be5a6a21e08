#include "wizard/components/kx/screens/progress/progress.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <re2/re2.h>

#include "commands.h"
#include "support/raise_signal.h"
#include "tui/style/style.h"
#include "unit/runner/simulator_env.h"
#include "wizard/common/messages.h"
#include "wizard/components/kx/screens/installFail/installFail.h"
#include "wizard/components/kx/screens/installSuccess/installSuccess.h"

namespace ondra::wizard::screens::progress {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kSshPassword = "hunter2-ssh";

DataStore InstallData() {
  return {{"primary_host", std::string("p.example")},
          {"version", std::string("2025.8.0")},
          {"download_mode", std::string("direct")},
          {"replica_host", std::string("r.example")},
          {"compiler_hosts", std::vector<std::string>{"c1.example", "c2.example"}},
          {"sshUser", std::string("admin")},
          {"sshPassword", std::string(kSshPassword)},
          {"sshKeyPath", std::string("/home/admin/.ssh/id_rsa")},
          {"managed_node_count", std::string("2000")},
          {"is_trial", false},
          {"currentStep", 17},
          {"totalSteps", 18.0},
          {"config", std::map<std::string, std::string>{{"OndraLog", "ondra.log"}}}};
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every escape on screen starts a colour sequence.
bool OnlyColourSequences(std::string text) {
  RE2::GlobalReplace(&text, R"(\x1b\[[0-9;]*m)", "");
  return text.find('\x1b') == std::string::npos;
}

// What a run through the screen came to.
struct Ran {
  tui::Model outcome;
  tui::Cmd outcomeCmd;
  int milestonesSeen = 0;
};

class ProgressScreen : public testing_support::SimulatorEnv {
 protected:
  // The screen after its data arrived and the start message came back.
  tui::Cmd Start(Model& model, DataStore data = InstallData()) {
    (void)model.Init();  // its spinner tick would wait a frame; not run
    auto received = model.Update(ReceiveDataMsg{std::move(data)});
    model = *received.model.As<Model>();
    auto start = testing::RunCmd(received.cmd);
    EXPECT_EQ(start.size(), 1u);
    EXPECT_TRUE(start.empty() || tui::MsgAs<startInstallMsg>(start.front()));
    auto started = model.Update(startInstallMsg{});
    model = *started.model.As<Model>();
    return started.cmd;
  }

  // Runs the plan to its end; every frame on the way is checked.
  Ran Run(Model& model, tui::Cmd cmd) {
    Ran ran;
    while (cmd) {
      tui::Msg msg = cmd();
      const bool closing = tui::MsgAs<runkit::channelClosedMsg>(msg) != nullptr;
      auto result = model.Update(msg);
      const Model* still = result.model.As<Model>();
      EXPECT_NE(still, nullptr) << "the run screen stays under its outcome";
      if (still == nullptr) return ran;
      model = *still;
      if (!closing) {
        std::string view = model.View();
        EXPECT_TRUE(OnlyColourSequences(view)) << view;
        cmd = result.cmd;
        continue;
      }
      ran.outcomeCmd = result.cmd;
      for (const tui::Msg& opened : testing::RunCmd(result.cmd)) {
        if (const auto* sub = tui::MsgAs<GotoSubscreenMsg>(opened)) ran.outcome = sub->Subscreen;
      }
      return ran;
    }
    ADD_FAILURE() << "the run ended without an outcome screen";
    return ran;
  }

  std::vector<std::string> Records(const std::string& folder = "data") {
    std::vector<std::string> names;
    if (!std::filesystem::is_directory(folder)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }
};

TEST_F(ProgressScreen, SuccessWritesTheSuccessRecordAndOpensTheSuccessScreen) {
  Scenario("success");
  log::SetLevel(log::Level::Debug);
  Model model = NewModel();
  tui::Cmd cmd = Start(model);
  // Data or a start message arriving again never starts a second run.
  EXPECT_FALSE(model.Update(ReceiveDataMsg{InstallData()}).cmd);
  EXPECT_FALSE(model.Update(startInstallMsg{}).cmd);
  EXPECT_EQ(model.run.Bar().TotalProgress(), 43 + 8 + 16);
  Ran ran = Run(model, cmd);

  ASSERT_NE(ran.outcome.As<installSuccess::Model>(), nullptr);
  EXPECT_EQ(testing::Outcome(ran.outcomeCmd), std::vector<std::string>{"subscreen"});
  const auto& success = *ran.outcome.As<installSuccess::Model>();
  auto records = Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_TRUE(RE2::FullMatch(records[0], R"(success_install_\d{8}_\d{6}\.json)")) << records[0];
  EXPECT_EQ(success.paramsFilePath, std::filesystem::absolute("data/" + records[0]).string());
  EXPECT_EQ(success.logFilePath, std::filesystem::absolute("ondra.log").string());
  EXPECT_EQ(success.primaryHostname, "p.example");
  EXPECT_EQ(success.StepNumber, 17);
  EXPECT_EQ(success.TotalSteps, 18);
  EXPECT_TRUE(success.recordProblem.empty());
  std::string record = ReadAll("data/" + records[0]);
  EXPECT_THAT(record, HasSubstr("console_password"));
  EXPECT_THAT(record, HasSubstr("managed_node_count"));

  // The tool got the parameters text and one way to log in: the password.
  auto calls = RecordedLines(RecordPath());
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_THAT(calls[0], HasSubstr(R"("plan","run","corvane::install","--params",)"));
  EXPECT_THAT(calls[0], HasSubstr(R"("--user","admin","--password","hunter2-ssh")"));
  EXPECT_THAT(calls[0], Not(HasSubstr("--private-key")));
  EXPECT_THAT(calls[0], Not(HasSubstr("managed_node_count")));

  // Every output line is in the log file, and no secret is anywhere in it
  // or in the debug log.
  std::string logFile = ReadAll("ondra.log");
  EXPECT_THAT(logFile, HasSubstr(" Finished: plan corvane::install in 14.3 sec\n"));
  EXPECT_THAT(logFile, HasSubstr(" Warning: host key checking is disabled\n"));
  std::string console = record.substr(record.find("console_password"));
  console = console.substr(console.find(": \"") + 3, 32);
  for (const std::string& secret : {std::string(kSshPassword), console}) {
    EXPECT_THAT(logFile, Not(HasSubstr(secret)));
    EXPECT_THAT(Log(), Not(HasSubstr(secret)));
  }
  EXPECT_THAT(Log(), HasSubstr("--password ********"));
}

TEST_F(ProgressScreen, AKeyIsPassedWhenThereIsNoPassword) {
  Scenario("silent");
  DataStore data = InstallData();
  data["sshPassword"] = std::string();
  Model model = NewModel();
  Run(model, Start(model, data));
  auto calls = RecordedLines(RecordPath());
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_THAT(calls[0], HasSubstr(R"("--user","admin","--private-key","/home/admin/.ssh/id_rsa")"));
  EXPECT_THAT(calls[0], Not(HasSubstr("--password")));
}

struct FailureCase {
  const char* name;
  const char* scenario;
  const char* exitCode;  // TARROW_SIM_EXIT_CODE, or null
  bool toolMissing;
  std::vector<std::string> inLog;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FailedRuns : public ProgressScreen, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailedRuns, WriteTheFailedRecordAndOpenTheFailureScreen) {
  const FailureCase& c = GetParam();
  Scenario(c.scenario);
  if (c.exitCode != nullptr) platform::SetEnv("TARROW_SIM_EXIT_CODE", c.exitCode, true);
  if (c.toolMissing) {
    std::filesystem::create_directories(dir_ / "empty");
    UsePath((dir_ / "empty").string());
  }
  Model model = NewModel();
  Ran ran = Run(model, Start(model));
  const auto* failure = ran.outcome.As<installFail::Model>();
  ASSERT_NE(failure, nullptr);
  EXPECT_EQ(testing::Outcome(ran.outcomeCmd), std::vector<std::string>{"subscreen"});
  auto records = Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_TRUE(RE2::FullMatch(records[0], R"(fail_install_\d{8}_\d{6}\.json)")) << records[0];
  EXPECT_EQ(failure->paramsFilePath, std::filesystem::absolute("data/" + records[0]).string());
  EXPECT_EQ(failure->StepNumber, "17");
  EXPECT_EQ(failure->TotalSteps, "18");
  // The whole log the failure screen scrolls through, wherever the tool's
  // interleaved output put the lines.
  std::string shown;
  for (const auto& line : failure->log.Content().Lines())
    shown += tui::style::StripAnsi(line) + "\n";
  for (const auto& text : c.inLog) EXPECT_THAT(shown, HasSubstr(text)) << shown;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, FailedRuns,
    ::testing::Values(
        // The error message is not a milestone, yet it is in the failure's log,
        // its colours and tabs gone.
        FailureCase{"ExitTwo",
                    "fail",
                    "2",
                    false,
                    {"Error: Could not find package kolvex-server on kolvex-nodes: No match",
                     "from /opt/corvane/tasks/packages.rb:42:in`ensure_package'",
                     "Tarrow ended with status 2."}},
        // A killed tool says nothing of its end: the page says how it ended.
        FailureCase{"Killed",
                    "killed",
                    nullptr,
                    false,
                    {"Starting: plan corvane::install", "Tarrow was ended by signal 9 (SIGKILL)."}},
        FailureCase{"ToolMissing", "success", nullptr, true, {"Tarrow could not be started."}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgressScreen, FailedMilestonesMoveTheBarAndShowTheirMark) {
  Scenario("fail");
  Model model = NewModel();
  tui::Cmd cmd = Start(model);
  int failedShown = 0;
  while (cmd) {
    tui::Msg msg = cmd();
    if (tui::MsgAs<runkit::channelClosedMsg>(msg)) break;
    auto result = model.Update(msg);
    model = *result.model.As<Model>();
    cmd = result.cmd;
    failedShown = 0;
    const auto& entries = model.run.Cutdown().Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) failedShown += entries[i].starts_with("😬 ");
  }
  EXPECT_EQ(failedShown, 2);
  EXPECT_EQ(model.run.Bar().CurrentProgress(), 3 + 2);  // three tasks finished, two failed
  std::string view = tui::style::StripAnsi(model.View());
  EXPECT_THAT(view, HasSubstr("😬 Failed: plan corvane::install"));
  EXPECT_THAT(view, Not(HasSubstr("Could not find package")));
}

TEST_F(ProgressScreen, EscapeSequencesAndBrokenBytesStayInTheirRows) {
  for (const char* scenario : {"escapes", "non-utf8", "long-line"}) {
    Scenario(scenario);
    Model model = NewModel();
    Ran ran = Run(model, Start(model));  // checks every frame
    EXPECT_NE(ran.outcome.As<installSuccess::Model>(), nullptr) << scenario;
  }
  // The log file has each line cleaned of its colours as written.
  EXPECT_THAT(ReadAll("ondra.log"), HasSubstr(" Starting: task red task on kolvex-nodes\n"));
}

TEST_F(ProgressScreen, ATerminateSignalDuringTheRunLeavesTheFailedRecord) {
  Scenario("success");
  Model model = NewModel();
  tui::Cmd cmd = Start(model);
  ondra::testing::RaiseTerminate();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  auto failed = [&] {
    auto names = Records();
    // The record is written beside itself and renamed: only the renamed
    // file is whole.
    // Under wine a file being renamed into place cannot be opened for that
    // moment: read until it opens.
    return names.size() == 1 && names[0].starts_with("fail_install_") &&
           names[0].ends_with(".json") && !ReadAll("data/" + names[0]).empty();
  };
  while (!failed() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  ASSERT_TRUE(failed());
  std::string record = ReadAll("data/" + Records()[0]);
  EXPECT_THAT(record, HasSubstr("console_password"));
  EXPECT_THAT(record, HasSubstr("p.example"));
  Run(model, cmd);  // The signal stopped the tool too; the next tests start theirs.
  ondra::utils::ForgetStopSignal();
}

TEST_F(ProgressScreen, ARunnerThatCannotStartLeavesTheErrorStateWithAWayOut) {
  // A working directory that no longer exists: no project folder path.
  std::filesystem::create_directory(dir_ / "gone");
  std::filesystem::current_path(dir_ / "gone");
  std::filesystem::remove(dir_ / "gone");
  Model model = NewModel();
  EXPECT_FALSE(Start(model));
  std::filesystem::current_path(dir_);
  std::string view = tui::style::StripAnsi(model.View());
  EXPECT_THAT(view, HasSubstr("💔 Something went wrong!"));
  EXPECT_TRUE(view.ends_with("CTRL+E: exit")) << view;
  EXPECT_EQ(testing::Outcome(model.Update(testing::Key("ctrl+e")).cmd),
            std::vector<std::string>{"warning"});
  // Back from the warning, the screen starts again: it clears the screen
  // and ticks its spinner, but asks for no data and starts nothing.
  tui::Msg again = model.Init()();
  ASSERT_NE(tui::MsgAs<tui::BatchMsg>(again), nullptr);
  EXPECT_EQ(tui::MsgAs<tui::BatchMsg>(again)->cmds.size(), 2u);
  EXPECT_FALSE(model.Update(ReceiveDataMsg{InstallData()}).cmd);
  EXPECT_FALSE(model.Update(startInstallMsg{}).cmd);
  EXPECT_TRUE(RecordedLines(RecordPath()).empty());
}

TEST_F(ProgressScreen, AnUnwritableDataFolderIsNamedAndTheRecordGoesBesideTheLog) {
  Scenario("success");
  std::ofstream("data") << "not a folder";
  Model model = NewModel();
  Ran ran = Run(model, Start(model));
  const auto* success = ran.outcome.As<installSuccess::Model>();
  ASSERT_NE(success, nullptr);
  EXPECT_FALSE(success->recordProblem.empty());
  ASSERT_TRUE(std::filesystem::exists(success->paramsFilePath)) << success->paramsFilePath;
  EXPECT_EQ(std::filesystem::path(success->paramsFilePath).parent_path(),
            std::filesystem::current_path());
  std::string record = ReadAll(success->paramsFilePath);
  std::string console = record.substr(record.find("console_password"));
  console = console.substr(console.find(": \"") + 3, 32);
  std::string view = tui::style::StripAnsi(success->View(ScreenSize{100, 30}));
  std::string flat = view;
  for (auto& c : flat) c = c == '\n' ? ' ' : c;
  EXPECT_THAT(flat, HasSubstr("could not be saved in the data folder"));
  EXPECT_THAT(view, Not(HasSubstr(console)));
}

}  // namespace
}  // namespace ondra::wizard::screens::progress
