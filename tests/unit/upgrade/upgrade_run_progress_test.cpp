/*
 * Drives the upgrade's run screen from its data reply to the outcome screen, with a simulator in
 * place of the real tool. Start feeds the model its data and the start message; Run then calls the
 * command it got, hands the message back to Update and repeats until the channel closes. Update
 * returns a new model, so the helpers copy it back into the caller's variable. The checks read
 * what a run leaves behind: the JSON record, ondra.log, the recorded command line and the drawn
 * frames. A scenario is chosen before Start, and a started run is drained before its test ends.
 */
#include "wizard/components/kx/screens/upgrade/upgradeProgress/upgradeProgress.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <re2/re2.h>
#include <nlohmann/json.hpp>

#include "support/raise_signal.h"
#include "unit/runner/simulator_env.h"
#include "upgrade_run_support.h"
#include "utils/inventory.h"
#include "wizard/components/kx/screens/upgrade/upgradeFail/upgradeFail.h"
#include "wizard/components/kx/screens/upgrade/upgradeProgress/texts.h"
#include "wizard/components/kx/screens/upgrade/upgradeSuccess/upgradeSuccess.h"

namespace ondra::wizard::screens::upgrade::upgradeProgress {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using Texts = std::vector<std::string>;

// A text distinctive enough to be searched for in a drawing, which is how the size test shows that
// the password is not on the screen.
constexpr const char* kSshPassword = "hunter2-upgrade";

// What the discovery, the release and download-mode screens and the SSH
// screens leave for an upgrade of an installation with every optional host.
DataStore UpgradeData() {
  // The step is stored as an int and the total as a double; the failure test expects both to reach
  // the failure screen as the plain text 9.
  return {{"primary_host", std::string("p.example")},
          {"replica_host", std::string("r.example")},
          {"primary_postgresql_host", std::string("db.example")},
          {"replica_postgresql_host", std::string("dbr.example")},
          {"compiler_hosts", Texts{"c1.example", "c2.example"}},
          {"current_version", std::string("2021.7.9")},
          {"upgrade_version", std::string("2025.8.0")},
          {"download_mode", std::string("direct")},
          {"sshUser", std::string("admin")},
          {"sshPassword", std::string(kSshPassword)},
          {"sshKeyPath", std::string("/home/admin/.ssh/id_rsa")},
          {"currentStep", 9},
          {"totalSteps", 9.0},
          {"config", std::map<std::string, std::string>{{"OndraLog", "ondra.log"}}}};
}

// The same installation without replica, database servers or compilers, as
// the discovery stores it: empty texts and an empty list.
DataStore PrimaryOnlyData() {
  DataStore data = UpgradeData();
  // The keys stay in the map with empty values instead of being erased, so the PrimaryOnly case
  // shows that an empty host is left out of the parameters just as a missing one would be.
  data["replica_host"] = std::string();
  data["primary_postgresql_host"] = std::string();
  data["replica_postgresql_host"] = std::string();
  data["compiler_hosts"] = Texts{};
  return data;
}

// Reads in binary so that line ends arrive as they were written. A file that cannot be opened
// gives an empty text and no error, which the terminate-signal test relies on while it polls.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The screen after its data arrived; the command that came back.
tui::Cmd Receive(Model& model, DataStore data) {
  (void)model.Init();  // its spinner tick would wait a frame; not run
  // The model that comes back replaces the caller's. As is dereferenced without a check, so this
  // helper holds as long as a data reply leaves this screen in place.
  auto received = model.Update(ReceiveDataMsg{std::move(data)});
  model = *received.model.As<Model>();
  return received.cmd;
}

struct ParamsCase {
  const char* name;
  DataStore data;
  std::map<std::string, params::ParamValue> expected;
};
// GoogleTest finds this overload through the argument's namespace and prints the case's name
// instead of the bytes of the struct.
void PrintTo(const ParamsCase& c, std::ostream* os) { *os << c.name; }

class UpgradeRunParameters : public ::testing::TestWithParam<ParamsCase> {};

TEST_P(UpgradeRunParameters, ComeFromTheAnswersOfTheUpgradeAlone) {
  const ParamsCase& c = GetParam();
  Model model = NewModel();
  tui::Cmd start = Receive(model, c.data);
  // Running the command yields the start message, but the test does not hand it back to Update. No
  // plan is started, so this suite does without the simulator fixture.
  auto msgs = run_testing::RunCmd(start);
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_NE(tui::MsgAs<startUpgradelMsg>(msgs.front()), nullptr);
  // Compares whole maps, so a surplus parameter fails the case as surely as a missing one.
  EXPECT_EQ(UpgradeParams(model.run.Data()), c.expected);
}

// The target release sits under upgrade_version in the data and under version here. The SSH
// answers, the current release and the config map have no entry, since they are not parameters of
// the plan.
const std::map<std::string, params::ParamValue> kAllHosts = {
    {"compiler_hosts", Texts{"c1.example", "c2.example"}},
    {"download_mode", std::string("direct")},
    {"primary_host", std::string("p.example")},
    {"primary_postgresql_host", std::string("db.example")},
    {"replica_host", std::string("r.example")},
    {"replica_postgresql_host", std::string("dbr.example")},
    {"version", std::string("2025.8.0")}};

DataStore WithInstallationAnswers() {
  // Answers of an installation walked earlier in the same program: a reply
  // holding them must still give the upgrade's parameters only, and the
  // release to install must not stand in for the release to upgrade to.
  DataStore data = UpgradeData();
  data["console_password"] = std::string("Secret#123");
  // The two releases differ, 2023.8.8 here against 2025.8.0 under upgrade_version, so taking the
  // wrong one shows up in the comparison.
  data["version"] = std::string("2023.8.8");
  data["dns_alt_names"] = Texts{"kx.example"};
  data["is_trial"] = false;
  data["managed_node_count"] = std::string("2000");
  data["disaster_recovery_enabled"] = true;
  return data;
}

// Takes the data by value, so the erase works on a copy and the caller's map keeps its target
// release.
DataStore WithoutTarget(DataStore data) {
  data.erase("upgrade_version");
  return data;
}

// The last case still has an installation's version in its data but no upgrade_version, and its
// expected map has no version at all: a missing target is left out, not filled from the other key.
// The lambda turns the case name into the test's suffix, which is why the names are plain words
// without blanks.
INSTANTIATE_TEST_SUITE_P(
    UpgradeRun, UpgradeRunParameters,
    ::testing::Values(ParamsCase{"PrimaryOnly",
                                 PrimaryOnlyData(),
                                 {{"download_mode", std::string("direct")},
                                  {"primary_host", std::string("p.example")},
                                  {"version", std::string("2025.8.0")}}},
                      ParamsCase{"AllHosts", UpgradeData(), kAllHosts},
                      ParamsCase{"InstallationAnswersInTheReply", WithInstallationAnswers(),
                                 kAllHosts},
                      ParamsCase{"NoTargetRelease",
                                 WithoutTarget(WithInstallationAnswers()),
                                 {{"compiler_hosts", Texts{"c1.example", "c2.example"}},
                                  {"download_mode", std::string("direct")},
                                  {"primary_host", std::string("p.example")},
                                  {"primary_postgresql_host", std::string("db.example")},
                                  {"replica_host", std::string("r.example")},
                                  {"replica_postgresql_host", std::string("dbr.example")}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UpgradeRunScreen, AsksForTheUpgradesKeysInOneRequest) {
  Model model = NewModel();
  auto msgs = run_testing::RunCmd(model.Init());
  std::vector<std::string> requests;
  for (const auto& msg : msgs) {
    // Init yields other messages besides the request, so they are filtered out here. Matching the
    // list against a single element then pins the number of requests as well as the keys and their
    // order.
    if (tui::MsgAs<GetDataMsg>(msg)) requests.push_back(run_testing::Describe(msg));
  }
  EXPECT_THAT(requests, ElementsAre("get:primary_host,compiler_hosts,current_version,"
                                    "upgrade_version,replica_host,primary_postgresql_host,"
                                    "replica_postgresql_host,sshUser,sshKeyPath,sshPassword,"
                                    "totalSteps,currentStep,download_mode,config"));
}

// What a run through the screen came to.
struct Ran {
  // Stays empty when the closing command pushes no sub-screen; the tests find that out through a
  // null As.
  tui::Model outcome;
  tui::Cmd outcomeCmd;
  Model last;  // the screen as it was before the end of the output
  // One drawing for each message handled before the channel closed, in order.
  std::vector<std::string> views;
};

class UpgradeRun : public testing_support::SimulatorEnv {
 protected:
  // The screen after its data arrived and the start message came back.
  tui::Cmd Start(Model& model, DataStore data = UpgradeData()) {
    // Moving the data on is fine because the parameter is this function's own copy.
    tui::Cmd received = Receive(model, std::move(data));
    EXPECT_EQ(run_testing::RunCmd(received).size(), 1u);
    // The start message is made afresh here; the count above has already shown that the screen
    // asked for one. The command returned is empty if the runner could not start.
    auto started = model.Update(startUpgradelMsg{});
    model = *started.model.As<Model>();
    return started.cmd;
  }

  // Runs the plan to its end, drawing every frame on the way.
  Ran Run(Model& model, tui::Cmd cmd) {
    Ran ran;
    // The loop ends in one of three ways: the channel closes, Update hands back a different kind
    // of model, or no command is left, which is reported as a failure below.
    while (cmd) {
      tui::Msg msg = cmd();
      const bool closing = tui::MsgAs<runkit::channelClosedMsg>(msg) != nullptr;
      auto result = model.Update(msg);
      const Model* still = result.model.As<Model>();
      EXPECT_NE(still, nullptr) << "the run screen stays under its outcome";
      // The ASSERT macros need a function returning void, so the null case is recorded by EXPECT
      // and then left by hand before the pointer is used.
      if (still == nullptr) return ran;
      if (!closing) {
        model = *still;
        ran.views.push_back(model.View());
        cmd = result.cmd;
        continue;
      }
      // The closing command is kept and also run just below to find the pushed screen. Tests run
      // it again through Outcome, so it has to yield the same messages on a second call.
      ran.outcomeCmd = result.cmd;
      for (const tui::Msg& opened : run_testing::RunCmd(result.cmd)) {
        if (const auto* sub = tui::MsgAs<GotoSubscreenMsg>(opened)) ran.outcome = sub->Subscreen;
      }
      // At this point model is still the screen from before the closing message. It has to be
      // saved before the next line overwrites it.
      ran.last = model;
      model = *still;
      return ran;
    }
    ADD_FAILURE() << "the run ended without an outcome screen";
    return ran;
  }

  std::vector<std::string> Records() {
    std::vector<std::string> names;
    // A missing folder, or a plain file of that name, counts as no records. Without this test the
    // directory iterator would throw.
    if (!std::filesystem::is_directory("data")) return names;
    for (const auto& entry : std::filesystem::directory_iterator("data")) {
      // The iterator gives no fixed order, so callers check for exactly one name before they look
      // at the first.
      names.push_back(entry.path().filename().string());
    }
    return names;
  }
};

TEST_F(UpgradeRun, SuccessWritesTheSuccessRecordAndOpensTheSuccessScreen) {
  Scenario("success");
  // An inventory left by an earlier installation run: the upgrade neither
  // needs nor touches it.
  std::ofstream(utils::kInventoryPath) << "kept";
  Model model = NewModel();
  tui::Cmd cmd = Start(model);
  // Data or a start message arriving again never starts a second run.
  EXPECT_FALSE(model.Update(ReceiveDataMsg{UpgradeData()}).cmd);
  // Neither repeat is copied back into model, so the run started above goes on undisturbed with
  // its own command.
  EXPECT_FALSE(model.Update(startUpgradelMsg{}).cmd);
  // The sum is 83. The bar must have this total as soon as the run has started, before a single
  // message of the plan was handled, and still have it at the end.
  const int total = 43 + 7 + 8 + 9 + 2 * 8;
  EXPECT_EQ(model.run.Bar().TotalProgress(), total);
  // An ASSERT, because going on in the error state would only bury the cause under later failures.
  ASSERT_FALSE(model.run.InErrorState());
  Ran ran = Run(model, cmd);

  const auto* success = ran.outcome.As<upgradeSuccess::Model>();
  ASSERT_NE(success, nullptr);
  EXPECT_EQ(run_testing::Outcome(ran.outcomeCmd), Texts{"subscreen"});
  auto records = Records();
  ASSERT_EQ(records.size(), 1u);
  // FullMatch covers the whole name: the outcome as prefix, eight digits, an underscore, six
  // digits and the extension. A name with anything added to it fails.
  EXPECT_TRUE(RE2::FullMatch(records[0], R"(success_upgrade_\d{8}_\d{6}\.json)")) << records[0];
  EXPECT_EQ(success->paramsFilePath, std::filesystem::absolute("data/" + records[0]).string());
  EXPECT_EQ(success->logFilePath, std::filesystem::absolute("ondra.log").string());
  EXPECT_EQ(success->primaryHostname, "p.example");
  EXPECT_EQ(success->currentVersion, "2021.7.9");
  EXPECT_EQ(success->upgradeVersion, "2025.8.0");
  EXPECT_TRUE(success->recordProblem.empty());
  EXPECT_THAT(run_testing::Flat(success->View(ScreenSize{100, 30})),
              HasSubstr("here: " + success->paramsFilePath));

  // The record holds the upgrade's parameters, nothing else.
  auto record = nlohmann::json::parse(ReadAll("data/" + records[0]));
  // In nlohmann's initializer lists, a list made up of pairs that start with a string becomes an
  // object, while the two compiler names, being plain strings, become an array.
  EXPECT_EQ(record, nlohmann::json({{"compiler_hosts", {"c1.example", "c2.example"}},
                                    {"download_mode", "direct"},
                                    {"primary_host", "p.example"},
                                    {"primary_postgresql_host", "db.example"},
                                    {"replica_host", "r.example"},
                                    {"replica_postgresql_host", "dbr.example"},
                                    {"version", "2025.8.0"}}));
  // The tool got the same parameters, on one line.
  auto calls = RecordedLines(RecordPath());
  // One recorded line stands for one start of the tool, so this also shows that the repeated
  // messages above started nothing.
  ASSERT_EQ(calls.size(), 1u);
  auto args = nlohmann::json::parse(calls[0]);
  ASSERT_GE(args.size(), 6u);
  EXPECT_EQ(args[3], "corvane::upgrade");
  // The sixth argument is itself JSON text inside the JSON array of arguments, so it is taken out
  // as a string and parsed a second time.
  EXPECT_EQ(nlohmann::json::parse(args[5].get<std::string>()), record);
  EXPECT_EQ(ReadAll(utils::kInventoryPath), "kept");

  // The bar went all the way with the plan's milestones.
  EXPECT_EQ(ran.last.run.Bar().CurrentProgress(), total);
  EXPECT_EQ(ran.last.run.Bar().TotalProgress(), total);
  ASSERT_FALSE(ran.views.empty());
  const std::string first = run_testing::Rows(ran.views.front()).front();
  EXPECT_TRUE(first.starts_with("Upgrade - Review and upgrade")) << first;
  EXPECT_TRUE(first.ends_with("Progress: 98%")) << first;
  EXPECT_THAT(tui::style::StripAnsi(ran.views.back()), HasSubstr(" Upgrading Kolvex... "));
  EXPECT_THAT(ReadAll("ondra.log"), HasSubstr(" Finished: plan corvane::upgrade in 14.3 sec\n"));
}

TEST_F(UpgradeRun, FailureWritesTheFailedRecordAndOpensTheFailureScreen) {
  Scenario("fail");
  Model model = NewModel();
  // Run takes the model by reference, so it sees the state that Start leaves in it even though
  // both calls stand in one expression.
  Ran ran = Run(model, Start(model, PrimaryOnlyData()));
  const auto* failure = ran.outcome.As<upgradeFail::Model>();
  ASSERT_NE(failure, nullptr);
  EXPECT_EQ(run_testing::Outcome(ran.outcomeCmd), Texts{"subscreen"});
  auto records = Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_TRUE(RE2::FullMatch(records[0], R"(fail_upgrade_\d{8}_\d{6}\.json)")) << records[0];
  EXPECT_EQ(failure->paramsFilePath, std::filesystem::absolute("data/" + records[0]).string());
  EXPECT_EQ(failure->logFilePath, std::filesystem::absolute("ondra.log").string());
  EXPECT_EQ(failure->StepNumber, "9");
  EXPECT_EQ(failure->TotalSteps, "9");
  EXPECT_EQ(
      nlohmann::json::parse(ReadAll("data/" + records[0])),
      nlohmann::json(
          {{"download_mode", "direct"}, {"primary_host", "p.example"}, {"version", "2025.8.0"}}));
  // The error the tool printed is not a milestone, yet the failure's log
  // holds it, its colours gone.
  std::string shown;
  // The colours are stripped here, line by line, so the checks below compare the bare text.
  for (const auto& line : failure->log.Content().Lines())
    shown += tui::style::StripAnsi(line) + "\n";
  EXPECT_THAT(shown, HasSubstr("Error: Could not find package kolvex-server on kolvex-nodes"));
  EXPECT_THAT(shown, HasSubstr("Failed: plan corvane::upgrade"));
}

struct LoginCase {
  const char* name;
  const char* user;
  const char* password;
  const char* keyPath;
  Texts after;  // the arguments after the parameters text
};
void PrintTo(const LoginCase& c, std::ostream* os) { *os << c.name; }

// UpgradeRun already derives from GoogleTest's Test class. WithParamInterface adds the parameter
// alone, where TestWithParam would bring in a second Test base.
class UpgradeRunLogin : public UpgradeRun, public ::testing::WithParamInterface<LoginCase> {};

// The cases fix an order of choice: a password wins over a key, and the key is used when the
// password is empty. UserAndPassword also has the key path /k, yet its arguments end after the
// password. With nothing given, no login argument is passed.
TEST_P(UpgradeRunLogin, PassesOneWayToLogIn) {
  const LoginCase& c = GetParam();
  Scenario("silent");
  DataStore data = PrimaryOnlyData();
  data["sshUser"] = std::string(c.user);
  data["sshPassword"] = std::string(c.password);
  data["sshKeyPath"] = std::string(c.keyPath);
  Model model = NewModel();
  Run(model, Start(model, data));
  // Read after Run has returned, when the simulated tool has been started and has written down its
  // arguments.
  auto calls = RecordedLines(RecordPath());
  ASSERT_EQ(calls.size(), 1u);
  Texts args = nlohmann::json::parse(calls[0]).get<Texts>();
  // The simulator is run with the tool's fixed first argument.
  ASSERT_GE(args.size(), 6u);
  // Positions 1 to 4 hold the plan command and position 5 the parameters text, so the login
  // arguments begin at position 6.
  EXPECT_EQ(Texts(args.begin() + 1, args.begin() + 5),
            (Texts{"plan", "run", "corvane::upgrade", "--params"}));
  // The whole tail is compared. For the case named Nothing it must be empty, which means exactly
  // six arguments.
  EXPECT_EQ(Texts(args.begin() + 6, args.end()), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    UpgradeRun, UpgradeRunLogin,
    ::testing::Values(
        LoginCase{"UserAndPassword", "admin", "pw", "/k", {"--user", "admin", "--password", "pw"}},
        LoginCase{"UserAndKey", "admin", "", "/k", {"--user", "admin", "--private-key", "/k"}},
        LoginCase{"KeyAlone", "", "", "/k", {"--private-key", "/k"}},
        LoginCase{"Nothing", "", "", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpgradeRun, ThePasswordIsMaskedInTheLogAndNeverDrawn) {
  Scenario("success");
  // The masked command line is looked for in the program's own log further down, so the level is
  // lowered before the run starts.
  log::SetLevel(log::Level::Debug);
  // A password that the plan's own output happens to print.
  const std::string password = "check_hosts";
  DataStore data = PrimaryOnlyData();
  data["sshPassword"] = password;
  Model model = NewModel();
  Ran ran = Run(model, Start(model, data));
  ASSERT_NE(ran.outcome.As<upgradeSuccess::Model>(), nullptr);
  const std::string logFile = ReadAll("ondra.log");
  // Shows that the plan's output did reach the log file; without it, the absence checked next
  // would also hold for an empty file.
  EXPECT_THAT(logFile, HasSubstr("Starting: task installer::"));
  EXPECT_THAT(logFile, Not(HasSubstr(password)));
  EXPECT_THAT(Log(), Not(HasSubstr(password)));
  EXPECT_THAT(Log(), HasSubstr("--password ********"));
  // ASSERT stops at the first frame that shows the password, instead of repeating the failure for
  // the frames after it.
  for (const auto& view : ran.views) ASSERT_THAT(view, Not(HasSubstr(password)));
  EXPECT_THAT(ran.outcome.View(), Not(HasSubstr(password)));
  // The record never holds the SSH password.
  auto records = Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_THAT(ReadAll("data/" + records[0]), Not(HasSubstr(password)));
}

TEST_F(UpgradeRun, ATerminateSignalDuringTheRunLeavesTheFailedRecord) {
  Scenario("success");
  Model model = NewModel();
  // The command is held back until the record has been checked. The record therefore has to come
  // from the handling of the signal, not from the screen working through its messages.
  tui::Cmd cmd = Start(model);
  ondra::testing::RaiseTerminate();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The size test comes first and guards the access to the first name. Prefix and extension then
  // rule out a file that does not have its final name yet.
  auto failed = [&] {
    auto names = Records();
    // Only the renamed file is whole.
    // Under wine a file being renamed into place cannot be opened for that
    // moment: read until it opens.
    return names.size() == 1 && names[0].starts_with("fail_upgrade_") &&
           names[0].ends_with(".json") && !ReadAll("data/" + names[0]).empty();
  };
  while (!failed() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  // Tells a record that came in time from a loop that ran into its ten seconds, and makes the
  // index into Records below valid.
  ASSERT_TRUE(failed());
  auto record = nlohmann::json::parse(ReadAll("data/" + Records()[0]));
  EXPECT_EQ(record["version"], "2025.8.0");
  EXPECT_EQ(record["primary_host"], "p.example");
  EXPECT_FALSE(record.contains("console_password"));
  Run(model, cmd);  // The signal stopped the tool too; the next tests start theirs.
  // Comes after the run is drained, so that the signal raised here does not carry over into later
  // tests in the same process.
  ondra::utils::ForgetStopSignal();
}

TEST_F(UpgradeRun, ARunnerThatCannotStartLeavesTheErrorState) {
  // A working directory that no longer exists: no project folder path.
  std::filesystem::create_directory(dir_ / "gone");
  // The process has to enter the folder before it is removed; afterwards the path could not be
  // entered.
  std::filesystem::current_path(dir_ / "gone");
  std::filesystem::remove(dir_ / "gone");
  Model model = NewModel();
  // No command comes back, as there is no output to wait for.
  EXPECT_FALSE(Start(model));
  // Goes back before the checks, since Records looks for its folder relative to the working
  // directory.
  std::filesystem::current_path(dir_);
  EXPECT_TRUE(model.run.InErrorState());
  const auto rows = run_testing::Rows(model.View());
  EXPECT_TRUE(rows.front().starts_with("Upgrade - Review and upgrade")) << rows.front();
  EXPECT_EQ(rows.back(), "CTRL+E: exit");
  EXPECT_THAT(tui::style::StripAnsi(model.View()), HasSubstr("💔 Something went wrong!"));
  // The error came before the tool was started, so there is neither a recorded call nor a
  // parameters record.
  EXPECT_TRUE(RecordedLines(RecordPath()).empty());
  EXPECT_TRUE(Records().empty());
}

TEST_F(UpgradeRun, AnUnwritableDataFolderIsNamedAndTheRecordGoesBesideTheLog) {
  // The temporary stream closes at the end of the statement, leaving a plain file that takes the
  // folder's name.
  std::ofstream("data") << "not a folder";
  for (const char* scenario : {"success", "fail"}) {
    Scenario(scenario);
    Model model = NewModel();
    Ran ran = Run(model, Start(model, PrimaryOnlyData()));
    std::string path;
    std::string view;
    // If the outcome is neither screen, path stays empty and the ASSERT below stops the test with
    // the scenario's name.
    if (const auto* success = ran.outcome.As<upgradeSuccess::Model>()) {
      EXPECT_FALSE(success->recordProblem.empty());
      path = success->paramsFilePath;
      view = success->View(ScreenSize{100, 30});
    } else if (const auto* failure = ran.outcome.As<upgradeFail::Model>()) {
      EXPECT_FALSE(failure->recordProblem.empty());
      path = failure->paramsFilePath;
      view = failure->View(ScreenSize{100, 30});
    }
    ASSERT_FALSE(path.empty()) << scenario;
    EXPECT_EQ(std::filesystem::path(path).parent_path(), std::filesystem::current_path());
    // The scenario names double as file name prefixes: success leads to success_upgrade_ and fail
    // to fail_upgrade_.
    EXPECT_TRUE(std::filesystem::path(path).filename().string().starts_with(std::string(scenario) +
                                                                            "_upgrade_"))
        << path;
    EXPECT_EQ(nlohmann::json::parse(ReadAll(path))["primary_host"], "p.example");
    EXPECT_THAT(run_testing::Flat(view), HasSubstr("could not be saved in the data folder"));
  }
}

TEST_F(UpgradeRun, DrawingsFitBothTerminalSizes) {
  Scenario("success");
  Model model = NewModel();
  tui::Cmd cmd = Start(model);
  // Half-way through: the log has lines and the bar has moved.
  for (int i = 0; i < 30 && cmd; ++i) {
    tui::Msg msg = cmd();
    // Leaves before Update, so the model stays the run screen with its last drawing even if the
    // plan were to end within thirty messages.
    if (tui::MsgAs<runkit::channelClosedMsg>(msg)) break;
    auto result = model.Update(msg);
    model = *result.model.As<Model>();
    cmd = result.cmd;
  }
  for (const ScreenSize& size : run_testing::CheckedSizes()) {
    // Drawing takes the size as an argument and does not advance the run, so the sizes are
    // compared on the same state.
    std::string view = model.run.View(kTitle, kHeadline, size);
    EXPECT_TRUE(run_testing::Fits(view, size));
    EXPECT_THAT(view, Not(HasSubstr(kSshPassword)));
  }
  // Drains the rest, so the tool does not run on into the next test.
  Run(model, cmd);
}

}  // namespace
}  // namespace ondra::wizard::screens::upgrade::upgradeProgress
