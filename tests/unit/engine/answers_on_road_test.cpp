// What a run receives: the answers of the steps the current answers lead
// through, never one the user left behind by choosing a smaller plan or no
// SSH credentials; the data store keeps them all for going back.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "fake_screen.h"
#include "support/keys.h"
#include "wizard/common/progressBar.h"
#include "wizard/components/kx/screens/progress/progress.h"
#include "wizard/components/kx/utils/params.h"
#include "wizard/components/kx/workflows/conditions.h"
#include "wizard/components/kx/workflows/install_workflow.h"
#include "wizard/components/kx/workflows/upgrade_workflow.h"
#include "wizard/components/kx/workflows/workflows.h"
#include "wizard/mainModel.h"

namespace ondra::wizard::testing {
namespace {

using Texts = std::vector<std::string>;
using Keys = std::set<std::string>;

bool Never(const DataStore&) { return false; }

// The workflow as the program builds it (conditions, answers, the review
// and the run) with stand-ins for its screens, which keep what they receive. The tool is
// taken as supported (its check would start a process).
Workflow Testable(Workflow workflow, const std::shared_ptr<Journal>& journal) {
  using ToolCheck = bool (*)(const DataStore&);
  int position = 0;
  for (Stage& stage : *workflow.Stages) {
    for (Step& step : stage.Steps) {
      const auto* check = step.Condition.target<ToolCheck>();
      if (check != nullptr && *check == &workflows::TarrowNotSupported) step.Condition = Never;
      FakeScreen screen{"step " + std::to_string(++position), journal, {}};
      // The run is the last step; the review before it asks as much.
      if (step.OnRoadAnswers) {
        const bool last = &step == &workflow.Stages->back().Steps.back();
        screen = FakeScreen{last ? "run" : "review", journal, screens::progress::DataKeys()};
      }
      step.Screen = screen;
    }
  }
  return workflow;
}

std::string Text(const char* text) { return text; }

// The production answers of a large installation with disaster recovery,
// SSH credentials and every host, as the screens save them step by step.
const std::vector<DataStore>& LargeInstallation() {
  static const std::vector<DataStore> answers = {
      {{"is_trial", false}, {"managed_node_count", Text("")}},
      {{"managedNodesOption", Text("More than 20,000 nodes")},
       {"managed_node_count", Text("20000")}},
      {{"disaster_recovery_enabled", true}},
      {{"p1_compiler_count", 2}, {"compilerCalculation", false}},
      {},  // planning summary
      {{"version", Text("2025.8.0")}},
      {{"download_mode", Text("direct")}},
      {{"sshCredentialsRequired", true}},
      {{"sshUser", Text("deploy")}},
      {{"sshCredType", Text("Use an SSH password.")},
       {"sshPassword", Text("s3cret")},
       {"sshKeyPath", Text("")}},
      {{"primary_host", Text("kx.example.com")}},
      {{"dns_alt_names", Texts{"alt.example.com"}}},
      {{"replica_host", Text("kx-replica.example.com")}},
      {{"primary_postgresql_host", Text("kx-db.example.com")}},
      {{"replica_postgresql_host", Text("kx-db-replica.example.com")}},
      {{"compiler_hosts", Texts{"c1.example.com", "c2.example.com"}}},
      {},  // review
  };
  return answers;
}

// The try-out answers given after going back to the goal: the goal, the
// release and download mode kept, and no SSH credentials.
const std::vector<DataStore>& TryOutAfterwards() {
  static const std::vector<DataStore> answers = {
      {{"is_trial", true}, {"managed_node_count", Text("10")}},
      {},  // planning summary
      {},  // release, as chosen before
      {},  // download mode
      {{"sshCredentialsRequired", false}},
      {},  // primary server
      {},  // alternative names
      {},  // review
  };
  return answers;
}

class AnswersOnRoad : public ::testing::Test {
 protected:
  mainModel Start() {
    workflows::Registry registry{
        {workflows::kInstall, Testable(workflows::InstallWorkflow(), journal_)}};
    ScreenFactories factories{[this] {
                                return tui::Model(FakeScreen{"start", journal_, {}});
                              },
                              {},
                              {}};
    mainModel model(std::move(factories), std::move(registry));
    Deliver(model, SetWorkflowMsg{workflows::kInstall});
    return model;
  }

  static void Answer(mainModel& model, const std::vector<DataStore>& steps) {
    for (const DataStore& values : steps) {
      Deliver(model, SaveDataMsg{values});
      Deliver(model, NextScreenMsg{});
    }
  }

  // What the run screen received, checked to be the run on view.
  static DataStore Received(const mainModel& model) {
    const auto* run = model.ActiveScreen().As<FakeScreen>();
    EXPECT_TRUE(run != nullptr && run->name == "run") << model.View();
    return run ? run->received : DataStore{};
  }

  static Keys ParameterKeys(const DataStore& received) {
    Keys keys;
    for (const auto& [key, value] : params::BuildParamMap(received)) keys.insert(key);
    return keys;
  }

  static int BarTotal(const DataStore& received) {
    ProgressBar bar;
    bar.CalculateTotalProgress(params::ToDataStore(params::BuildParamMap(received)));
    return bar.TotalProgress();
  }

  std::shared_ptr<Journal> journal_ = std::make_shared<Journal>();
};

TEST_F(AnswersOnRoad, TryOutAfterALargePlanRunsWithThePrimaryServerOnly) {
  mainModel model = Start();
  Answer(model, LargeInstallation());
  DataStore large = Received(model);
  EXPECT_EQ(ParameterKeys(large),
            (Keys{"compiler_hosts", "disaster_recovery_enabled", "dns_alt_names", "download_mode",
                  "is_trial", "managed_node_count", "primary_host", "primary_postgresql_host",
                  "replica_host", "replica_postgresql_host", "version"}));
  EXPECT_EQ(BarTotal(large), ProgressBar::kBaseSteps + ProgressBar::kDatabaseSteps +
                                 ProgressBar::kReplicaSteps + ProgressBar::kDatabaseReplicaSteps +
                                 2 * ProgressBar::kStepsPerCompiler);
  EXPECT_EQ(*DataAs<std::string>(large, "sshUser"), "deploy");
  EXPECT_EQ(*DataAs<std::string>(large, "sshPassword"), "s3cret");

  for (int back = 0; back < 30 && model.CurrentStepNumber() != 1; ++back) {
    Deliver(model, PrevScreenMsg{});
  }
  ASSERT_EQ(model.CurrentStepNumber(), 1);
  Answer(model, TryOutAfterwards());
  DataStore tryOut = Received(model);
  EXPECT_EQ(ParameterKeys(tryOut), (Keys{"dns_alt_names", "download_mode", "is_trial",
                                         "managed_node_count", "primary_host", "version"}));
  EXPECT_EQ(*DataAs<std::string>(tryOut, "managed_node_count"), "10");
  EXPECT_EQ(BarTotal(tryOut), ProgressBar::kBaseSteps);
  for (const char* key : {"sshUser", "sshPassword", "sshKeyPath"}) {
    EXPECT_FALSE(tryOut.contains(key)) << key;
  }

  // Everything left behind is still there for going back: a screen that
  // neither runs nor reviews the plan is handed it as before.
  const std::vector<std::string> leftBehind = {
      "replica_host",   "primary_postgresql_host",   "replica_postgresql_host",
      "compiler_hosts", "disaster_recovery_enabled", "sshUser",
      "sshPassword",    "managedNodesOption"};
  for (const std::string& key : leftBehind) EXPECT_TRUE(model.Data().contains(key)) << key;
  // The review shows what the run receives.
  Deliver(model, PrevScreenMsg{});
  const auto* review = model.ActiveScreen().As<FakeScreen>();
  ASSERT_TRUE(review != nullptr && review->name == "review") << model.View();
  for (const std::string& key : leftBehind) EXPECT_FALSE(review->received.contains(key)) << key;
  Deliver(model, PrevScreenMsg{});
  Deliver(model, GetDataMsg{leftBehind});
  const auto* names = model.ActiveScreen().As<FakeScreen>();
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(names->received.size(), leftBehind.size()) << names->name;
}

// One data store per row, and the answers each workflow lets through.
struct RoadCase {
  const char* name;
  const char* workflow;
  DataStore data;
  Keys dropped;  // the keys of data the run does not receive
};
void PrintTo(const RoadCase& c, std::ostream* os) { *os << c.name; }

class RoadAnswers : public ::testing::TestWithParam<RoadCase> {};

TEST_P(RoadAnswers, LeaveOutTheAnswersOfStepsOffTheRoad) {
  const RoadCase& c = GetParam();
  Workflow workflow = c.workflow == std::string(workflows::kInstall) ? workflows::InstallWorkflow()
                                                                     : workflows::UpgradeWorkflow();
  DataStore answers = workflows::AnswersOnRoad(workflow, c.data);
  Keys dropped;
  for (const auto& [key, value] : c.data) {
    if (!answers.contains(key)) dropped.insert(key);
  }
  EXPECT_EQ(dropped, c.dropped);
}

const DataStore kHosts = {{"primary_host", Text("kx.example.com")},
                          {"replica_host", Text("r.example.com")},
                          {"primary_postgresql_host", Text("db.example.com")},
                          {"replica_postgresql_host", Text("dbr.example.com")},
                          {"compiler_hosts", Texts{"c.example.com"}}};

DataStore With(DataStore data, const DataStore& more) {
  for (const auto& [key, value] : more) data[key] = value;
  return data;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoadAnswers,
    ::testing::Values(
        RoadCase{"LargeProductionKeepsEveryHost",
                 workflows::kInstall,
                 With(kHosts, {{"is_trial", false},
                               {"managed_node_count", Text("20000")},
                               {"disaster_recovery_enabled", true}}),
                 {}},
        RoadCase{"FewerNodesDropTheDatabasesAndCompilers",
                 workflows::kInstall,
                 With(kHosts, {{"is_trial", false},
                               {"managed_node_count", Text("1999")},
                               {"disaster_recovery_enabled", true}}),
                 {"primary_postgresql_host", "replica_postgresql_host", "compiler_hosts"}},
        RoadCase{"NoDisasterRecoveryDropsTheReplicas",
                 workflows::kInstall,
                 With(kHosts, {{"is_trial", false},
                               {"managed_node_count", Text("20000")},
                               {"disaster_recovery_enabled", false}}),
                 {"replica_host", "replica_postgresql_host"}},
        RoadCase{"TryOutKeepsTheGoalsNodeCount",
                 workflows::kInstall,
                 With(kHosts, {{"is_trial", true},
                               {"managed_node_count", Text("10")},
                               {"managedNodesOption", Text("More than 20,000 nodes")},
                               {"disaster_recovery_enabled", true}}),
                 {"replica_host", "primary_postgresql_host", "replica_postgresql_host",
                  "compiler_hosts", "managedNodesOption", "disaster_recovery_enabled"}},
        RoadCase{"InstallWithoutSshDropsTheCredentials",
                 workflows::kInstall,
                 {{"sshCredentialsRequired", false},
                  {"sshUser", Text("deploy")},
                  {"sshPassword", Text("pw")},
                  {"sshKeyPath", Text("/k")},
                  {"sshCredType", Text("Use an SSH password.")}},
                 {"sshUser", "sshPassword", "sshKeyPath", "sshCredType"}},
        RoadCase{"InstallWithSshKeepsThem",
                 workflows::kInstall,
                 {{"sshCredentialsRequired", true},
                  {"sshUser", Text("deploy")},
                  {"sshPassword", Text("pw")}},
                 {}},
        // The upgrade's hosts come from discovery, which is always on its
        // road: the planning answers of an installation do not touch them
        // (and are no answers of the upgrade).
        RoadCase{"UpgradeKeepsDiscoveredHosts",
                 workflows::kUpgrade,
                 With(kHosts, {{"is_trial", true},
                               {"sshCredentialsRequired", true},
                               {"sshUser", Text("deploy")}}),
                 {"is_trial"}},
        // A switch of road leaves the other road's answers behind; the
        // wizard's own keys, which no step answers, stay.
        RoadCase{"UpgradeLeavesTheInstallationsAnswers",
                 workflows::kUpgrade,
                 With(kHosts, {{"dns_alt_names", Texts{"alt.example.com"}},
                               {"version", Text("2025.8.0")},
                               {"managed_node_count", Text("20000")},
                               {"disaster_recovery_enabled", true},
                               {"managedNodesOption", Text("More than 20,000 nodes")},
                               {"download_mode", Text("direct")},
                               {"upgrade_version", Text("2025.8.0")},
                               {"currentStep", 8},
                               {"toggled_controls_state", true}}),
                 {"dns_alt_names", "version", "managed_node_count", "disaster_recovery_enabled",
                  "managedNodesOption"}},
        RoadCase{"InstallLeavesTheUpgradesAnswers",
                 workflows::kInstall,
                 {{"is_trial", true},
                  {"managed_node_count", Text("10")},
                  {"primary_host", Text("kx.example.com")},
                  {"current_version", Text("2023.8.8")},
                  {"upgrade_version", Text("2025.8.0")},
                  {"convert_required", false},
                  {"currentStep", 16}},
                 {"current_version", "upgrade_version", "convert_required"}},
        RoadCase{"UpgradeWithoutSshDropsTheCredentials",
                 workflows::kUpgrade,
                 With(kHosts, {{"sshCredentialsRequired", false},
                               {"sshUser", Text("deploy")},
                               {"sshPassword", Text("pw")}}),
                 {"sshUser", "sshPassword"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Going back from the installation road to the upgrade: the upgrade's review
// is not handed the alternative names given on the installation road.
TEST_F(AnswersOnRoad, ASwitchOfRoadLeavesTheOtherRoadsAnswersBehind) {
  workflows::Registry registry{
      {workflows::kInstall, Testable(workflows::InstallWorkflow(), journal_)},
      {workflows::kUpgrade, Testable(workflows::UpgradeWorkflow(), journal_)}};
  mainModel model(ScreenFactories{[this] {
                                    return tui::Model(FakeScreen{"start", journal_, {}});
                                  },
                                  {},
                                  {}},
                  std::move(registry));
  Deliver(model, SetWorkflowMsg{workflows::kInstall});
  Answer(model, {LargeInstallation().begin(), LargeInstallation().begin() + 12});
  ASSERT_TRUE(model.Data().contains("dns_alt_names"));

  Deliver(model, SetWorkflowMsg{workflows::kUpgrade});
  Deliver(model, SaveDataMsg{{{"upgrade_version", Text("2025.8.0")}}});
  Deliver(model, GoToScreenMsg{workflows::kVersionStep});
  Deliver(model, NextScreenMsg{});  // download mode
  Deliver(model, NextScreenMsg{});  // the review
  const auto* review = model.ActiveScreen().As<FakeScreen>();
  ASSERT_TRUE(review != nullptr && review->name == "review") << model.View();
  EXPECT_FALSE(review->received.contains("dns_alt_names"));
  EXPECT_FALSE(review->received.contains("managed_node_count"));
  EXPECT_TRUE(review->received.contains("primary_host"));
  // Still there for the installation road.
  EXPECT_TRUE(model.Data().contains("dns_alt_names"));
}

// The keys a command saves; its sequences and batches opened, their other
// messages dropped.
Keys SavedKeys(const tui::Cmd& cmd) {
  if (!cmd) return {};
  tui::Msg msg = cmd();
  Keys keys;
  if (const auto* save = tui::MsgAs<SaveDataMsg>(msg)) {
    for (const auto& [key, value] : save->Values) keys.insert(key);
  }
  const std::vector<tui::Cmd>* inner = nullptr;
  if (const auto* sequence = tui::MsgAs<tui::SequenceMsg>(msg)) inner = &sequence->cmds;
  if (const auto* batch = tui::MsgAs<tui::BatchMsg>(msg)) inner = &batch->cmds;
  if (inner != nullptr) {
    for (const tui::Cmd& each : *inner) keys.merge(SavedKeys(each));
  }
  return keys;
}

// Every answer a step's screen saves is declared on its step, or it could
// slip past the road: "ctrl+b" saves on every screen that answers.
TEST(DeclaredAnswers, CoverWhatTheScreensSave) {
  for (Workflow workflow : {workflows::InstallWorkflow(), workflows::UpgradeWorkflow()}) {
    for (const Stage& stage : *workflow.Stages) {
      for (const Step& step : stage.Steps) {
        if (step.OnRoadAnswers) continue;
        tui::Model screen = step.Screen;
        Keys declared(step.Answers.begin(), step.Answers.end());
        for (const std::string& key : SavedKeys(screen.Update(ondra::testing::Key("ctrl+b")).cmd)) {
          if (key == "toggled_controls_state") continue;
          EXPECT_TRUE(declared.contains(key))
              << workflow.WorkflowName << ": " << screen.View().substr(0, 40) << " saves " << key;
        }
      }
    }
  }
}

}  // namespace
}  // namespace ondra::wizard::testing
