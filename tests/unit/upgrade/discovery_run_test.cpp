/*
 * Plays the installation discovery screen against a simulated runner and checks what it saves,
 * which screen it leads to and what reaches the logs. A test picks the simulator's behaviour,
 * builds a model and passes it to Run, which feeds it the wizard's data and the start message,
 * then executes one command after another until the run's channel closes. The messages of that
 * last command are the outcome: a save of the discovered values followed by the next screen or a
 * subscreen. Records and the log file are read through relative paths, so the working directory
 * must be the one the run wrote into.
 */
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <re2/re2.h>

#include "discovery_support.h"
#include "support/case_text.h"
#include "unit/runner/simulator_env.h"
#include "wizard/components/kx/screens/upgrade/cantUpgrade/cantUpgrade.h"
#include "wizard/components/kx/screens/upgrade/fetchInstallDetails/fetchInstallDetails.h"
#include "wizard/components/kx/screens/upgrade/installDetailsFail/installDetailsFail.h"

namespace ondra::wizard::screens::upgrade::fetchInstallDetails {
namespace {

namespace dt = discovery_testing;
using ::testing::HasSubstr;
using ::testing::Not;

// The capitals let a test tell the typed name from one taken out of the result, and show that it
// reaches the runner unchanged.
constexpr const char* kTyped = "Primary.Example.com";
constexpr const char* kPassword = "s3cret-ssh-pass";

// Step 6 of 14 is what the page turns into "Progress: 43%" (6 / 14 = 0.4286). The log name is
// relative, while the failure screen is expected to show it as an absolute path.
DataStore DiscoveryData() {
  return {{"primary_host", std::string(kTyped)},
          {"sshUser", std::string("admin")},
          {"sshPassword", std::string(kPassword)},
          {"sshKeyPath", std::string()},
          {"currentStep", 6},
          {"totalSteps", 14},
          {"config", std::map<std::string, std::string>{{"OndraLog", "ondra.log"},
                                                        {"ondra_version", "1.4.0"}}}};
}

// A file that cannot be opened reads as an empty string; no error is raised.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Ends each line with a newline, the last one too, so that a wrapped line shows up as a newline
// followed by its indent.
std::string Joined(const runkit::LineLog& log) {
  std::string text;
  for (std::size_t i = 0; i < log.size(); ++i) text += std::string(log[i]) + "\n";
  return text;
}

// Stands in for the program's loop: it calls a command, gives the message to Update and puts the
// returned model in place of the old one.
class Discovery : public testing_support::SimulatorEnv {
 protected:
  // Runs the discovery to its end; every frame on the way must fit both
  // terminal sizes. Gives the messages of the screen's last command.
  std::vector<tui::Msg> Run(Model& model, DataStore data = DiscoveryData()) {
    (void)model.Init();  // its spinner tick would wait a frame; not run
    // The data alone must not start the runner. The screen answers it with exactly one message,
    // fetchInstallDetailsMsg, and the run begins when that message comes back.
    auto received = model.Update(ReceiveDataMsg{std::move(data)});
    model = *received.model.As<Model>();
    auto start = dt::RunCmd(received.cmd);
    EXPECT_EQ(start.size(), 1u);
    // The size check above does not stop the function, so the empty case is tested first to keep
    // front() off an empty vector.
    EXPECT_TRUE(start.empty() || tui::MsgAs<fetchInstallDetailsMsg>(start.front()));
    // A fresh start message is sent instead of the received one, so the run goes ahead even if the
    // two checks above failed.
    auto started = model.Update(fetchInstallDetailsMsg{});
    model = *started.model.As<Model>();
    tui::Cmd cmd = started.cmd;
    // Each turn runs one command and feeds its message back. The normal way out is the closed
    // channel inside the loop; a turn that yields no further command ends the loop early and
    // counts as a failure below.
    while (cmd) {
      tui::Msg msg = cmd();
      auto result = model.Update(msg);
      const Model* still = result.model.As<Model>();
      EXPECT_NE(still, nullptr);
      // Update may hand back another type of model; without this return the next line would
      // dereference null.
      if (still == nullptr) return {};
      model = *still;
      // This comes before the drawing below, so lastRunningView_ keeps the frame from the message
      // before the close. RunCmd unfolds the final command's sequence into single messages.
      if (tui::MsgAs<runkit::channelClosedMsg>(msg)) return dt::RunCmd(result.cmd);
      for (ScreenSize size : dt::CheckedSizes()) EXPECT_TRUE(dt::Fits(model.View(size), size));
      lastRunningView_ = dt::Plain(model, {100, 30});
      cmd = result.cmd;
    }
    ADD_FAILURE() << "the run ended without its end";
    return {};
  }

  // The screen as drawn before the run's end cleared its logs.
  std::string lastRunningView_;

  // Gives bare file names in no particular order, which is enough for callers that expect a single
  // record. The directory check is needed because iterating a missing directory throws.
  std::vector<std::string> Records() {
    std::vector<std::string> names;
    if (!std::filesystem::is_directory("data")) return names;
    for (const auto& entry : std::filesystem::directory_iterator("data")) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }
};

enum class Leads { Next, Failure, CannotUpgrade };

// One row of the outcome table. The record kind follows how the run ended, not what its result
// said: StatusNotSuccess leads to the failure screen yet leaves a "success" record, and the one
// row with a "fail" record is FailingExitCode.
struct RunCase {
  const char* name;
  const char* scenario;
  const char* infraValue;  // TARROW_SIM_INFRA_VALUE, or null for the simulator's own
  Leads leads;
  const char* record;          // "success" or "fail"
  const char* primaryHost;     // saved under "primary_host"
  const char* currentVersion;  // saved under "current_version"
  bool convertRequired;
  const char* why;               // the failure screen's log holds this; null: nothing to check
  // Last and defaulted, so rows that keep the simulator's status can leave it out.
  const char* status = nullptr;  // TARROW_SIM_INFRA_STATUS, or null for the simulator's own
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RunCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

// The adjacent raw literals join into one JSON object with all the fields that get saved under
// keys of their own.
constexpr const char* kFullInstall =
    R"({"kx_version":"2023.8.8","primary_host":"kx-primary.internal.example",)"
    R"("replica_host":"kx-replica.example.com","compilers":["c1.example.com","c2.example.com"],)"
    R"("primary_postgresql_host":"db.example.com","replica_postgresql_host":"db2.example.com",)"
    R"("convert_required":false})";

// Values missing from the result fall back: with an empty primary_host, EmptyVersionGoesOn still
// saves the typed name, and an absent convert_required counts as false. An empty version goes on,
// while "latest" is refused. In the failure rows the saved version is empty, even where the result
// held text, as with "latest".
const RunCase kRunCases[] = {
    {"FullInstallationGoesOn", "success", kFullInstall, Leads::Next, "success",
     "kx-primary.internal.example", "2023.8.8", false, nullptr},
    {"ConversionRequired", "success",
     R"({"kx_version":"2023.8.8","primary_host":"kx1.example.com","convert_required":true})",
     Leads::Next, "success", "kx1.example.com", "2023.8.8", true, nullptr},
    {"FailingExitCode", "fail", nullptr, Leads::Failure, "fail", kTyped, "", false,
     "connection refused"},
    {"StatusNotSuccess", "not-success", nullptr, Leads::Failure, "success", kTyped, "", false,
     "its result has the status \"failure\""},
    {"NoResultLine", "no-object", nullptr, Leads::Failure, "success", kTyped, "", false,
     "could not be read: no output line holds a result"},
    // "[]" names no object: no result line at all.
    {"EmptyResultList", "empty", nullptr, Leads::Failure, "success", kTyped, "", false,
     "could not be read: no output line holds a result"},
    {"TwoRecords", "two-records", nullptr, Leads::Failure, "success", kTyped, "", false,
     "could not be read: expected get infra summary to return a single object"},
    {"EmptyVersionGoesOn", "success", R"({"kx_version":"","primary_host":""})", Leads::Next,
     "success", kTyped, "", false, nullptr},
    {"UnknownKeysIgnored", "success",
     R"({"colour":"blue","kx_version":"2023.8.8","extra":{"x":[1,2,{"y":null}]},"primary_host":"a.example.com"})",
     Leads::Next, "success", "a.example.com", "2023.8.8", false, nullptr},
    {"HugeValueRefused", "huge", nullptr, Leads::Failure, "success", kTyped, "", false,
     "The discovery result could not be read: error unmarshalling plan output JSON"},
    {"DeepNestingRefused", "deep", nullptr, Leads::Failure, "success", kTyped, "", false,
     "deeper than 64 levels"},
    {"ResultOnTheFirstLine", "result-first", nullptr, Leads::Next, "success", kTyped, "2023.8.8",
     false, nullptr},
    // The password written with JSON escapes is not found in the line, but
    // decoding turns it back into the password.
    {"EscapedPasswordInTheStatus", "success", nullptr, Leads::Failure, "success", kTyped, "", false,
     "its result has the status \"failed for ********\"",
     R"(failed for s3cret\u002dssh\u002dpass)"},
    {"UnreadableInstalledVersionRefused", "success", R"({"kx_version":"latest"})", Leads::Failure,
     "success", kTyped, "", false,
     "The installed Kolvex version \"latest\" does not read as a version"},
    {"NothingNewerCannotUpgrade", "success",
     R"({"kx_version":"2025.8.0","primary_host":"kx1.example.com","replica_host":"r.example.com"})",
     Leads::CannotUpgrade, "success", "kx1.example.com", "2025.8.0", false, nullptr},
};

// Discovery is a plain fixture, so the parameter comes in through WithParamInterface instead of
// TestWithParam.
class DiscoveryRuns : public Discovery, public ::testing::WithParamInterface<RunCase> {};

// Checks the parts common to all outcomes first (saved keys, record), then the branch the row
// names, then that the password is in no log.
TEST_P(DiscoveryRuns, SaveTheResultAndLeadOn) {
  const RunCase& c = GetParam();
  Scenario(c.scenario);
  // The simulator is steered through the environment, so both variables have to be set before Run
  // starts it.
  if (c.infraValue != nullptr) platform::SetEnv("TARROW_SIM_INFRA_VALUE", c.infraValue, true);
  if (c.status != nullptr) platform::SetEnv("TARROW_SIM_INFRA_STATUS", c.status, true);
  Model model = NewModel();
  std::vector<tui::Msg> end = Run(model);

  // The eight keys, whatever the outcome.
  const auto* save = dt::FirstOf<SaveDataMsg>(end);
  // The pointers from FirstOf point into end, which must therefore stay alive and unchanged until
  // the test is over.
  ASSERT_NE(save, nullptr);
  const DataStore& saved = save->Values;
  EXPECT_EQ(saved.size(), 8u);
  EXPECT_EQ(*DataAs<std::string>(saved, "primary_host"), c.primaryHost);
  EXPECT_EQ(*DataAs<std::string>(saved, "current_version"), c.currentVersion);
  EXPECT_EQ(*DataAs<bool>(saved, "convert_required"), c.convertRequired);
  ASSERT_NE(DataAs<details>(saved, "installation_details"), nullptr);
  // The version is saved twice, alone and inside the details. Both must agree, also after a
  // failure, when both are empty.
  EXPECT_EQ(DataAs<details>(saved, "installation_details")->kx_version, c.currentVersion);

  auto records = Records();
  // One run writes one record; stopping here also protects the index below.
  ASSERT_EQ(records.size(), 1u);
  // Doubled braces are fmt's escape for single ones, so \d{{8}} reaches RE2 as \d{8}. A matching
  // name is success_upgrade_20260122_105230.json.
  EXPECT_TRUE(
      RE2::FullMatch(records[0], fmt::format(R"({}_upgrade_\d{{8}}_\d{{6}}\.json)", c.record)))
      << records[0];
  // The record holds the typed primary and never the password.
  std::string record = ReadAll("data/" + records[0]);
  // This holds even where the result names another primary: in FullInstallationGoesOn
  // kx-primary.internal.example is saved, but the record still has the typed name.
  EXPECT_THAT(record, HasSubstr(kTyped));
  EXPECT_THAT(record, Not(HasSubstr(kPassword)));

  const auto* sub = dt::FirstOf<GotoSubscreenMsg>(end);
  switch (c.leads) {
    case Leads::Next:
      // Saved first, then on: the next step's conditions see the keys.
      EXPECT_EQ(dt::Describe(end),
                (std::vector<std::string>{"save:compiler_hosts,convert_required,current_version,"
                                          "installation_details,primary_host,"
                                          "primary_postgresql_host,replica_host,"
                                          "replica_postgresql_host",
                                          "next"}));
      break;
    // The literal replica host belongs to NothingNewerCannotUpgrade, the one row that leads here.
    // A second such row would need its own expected value.
    case Leads::CannotUpgrade: {
      ASSERT_NE(sub, nullptr);
      const auto* cant = sub->Subscreen.As<cantUpgrade::Model>();
      ASSERT_NE(cant, nullptr);
      EXPECT_EQ(cant->currentInstallInfo.replica_host, "r.example.com");
      EXPECT_EQ(cant->versions.size(), 3u);
      break;
    }
    case Leads::Failure: {
      ASSERT_NE(sub, nullptr);
      const auto* failure = sub->Subscreen.As<installDetailsFail::Model>();
      ASSERT_NE(failure, nullptr);
      EXPECT_EQ(failure->logFilePath, std::filesystem::absolute("ondra.log").string());
      std::string shown = Joined(failure->log.Content());
      EXPECT_THAT(shown, HasSubstr("Started: plan installer::get_infra_summary"));
      // The reason may wrap in the window: read it as one line.
      std::string flat = shown;
      // A wrapped line continues after a newline and two spaces; those three characters become one
      // space, so "not\n  read" turns into "not read". The search resumes at the same position,
      // and as each replacement removes a newline, the loop ends.
      for (std::size_t at = 0; (at = flat.find("\n  ", at)) != std::string::npos;) {
        flat.replace(at, 3, " ");
      }
      // Rows that lead to the failure screen must give a reason, since HasSubstr cannot be built
      // from a null pointer.
      EXPECT_THAT(flat, HasSubstr(c.why));
      // A run that ended well says why in the wizard log too, in one short
      // line that quotes nothing of a huge value.
      if (std::string_view(c.record) == "success") {
        std::string logFile = ReadAll("ondra.log");
        // Cuts out the last line. Starting at size - 2 skips the file's closing newline: for
        // "a\nbc\n" (size 5) the search from 3 finds the newline at 1, and the text from 2 is
        // "bc\n". With a single line rfind gives npos, and npos + 1 wraps to 0, so the whole text
        // is taken.
        std::string last = logFile.substr(logFile.rfind('\n', logFile.size() - 2) + 1);
        EXPECT_THAT(last, HasSubstr(c.why));
        // The bound is what shows that HugeValueRefused does not copy its value into the message.
        EXPECT_LT(last.size(), 300u) << last;
        EXPECT_THAT(Log(), HasSubstr(c.why));
        EXPECT_LT(Log().size(), 300u) << Log();
      }
      break;
    }
  }
  // The logs of the run never hold the password, in any spelling: its
  // first word is enough to tell.
  EXPECT_THAT(ReadAll("ondra.log"), Not(HasSubstr(kPassword)));
  EXPECT_THAT(Log(), Not(HasSubstr(kPassword)));
  EXPECT_THAT(ReadAll("ondra.log"), Not(HasSubstr("s3cret")));
  // Runs that go on to the next screen open no subscreen, so sub is null for them.
  if (sub != nullptr) {
    if (const auto* failure = sub->Subscreen.As<installDetailsFail::Model>()) {
      EXPECT_THAT(Joined(failure->log.Content()), Not(HasSubstr("s3cret")));
    }
  }
}

// The row's name becomes part of the test's name, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, DiscoveryRuns, ::testing::ValuesIn(kRunCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Covers the saved fields that the table does not compare, then the page as it looked during the
// run, then messages that arrive after the end.
TEST_F(Discovery, TheFullResultIsSavedForTheLaterSteps) {
  Scenario("success");
  platform::SetEnv("TARROW_SIM_INFRA_VALUE", kFullInstall, true);
  Model model = NewModel();
  std::vector<tui::Msg> end = Run(model);
  const auto* save = dt::FirstOf<SaveDataMsg>(end);
  ASSERT_NE(save, nullptr);
  const DataStore& saved = save->Values;
  EXPECT_EQ(*DataAs<std::string>(saved, "replica_host"), "kx-replica.example.com");
  EXPECT_EQ(*DataAs<std::vector<std::string>>(saved, "compiler_hosts"),
            (std::vector<std::string>{"c1.example.com", "c2.example.com"}));
  EXPECT_EQ(*DataAs<std::string>(saved, "primary_postgresql_host"), "db.example.com");
  EXPECT_EQ(*DataAs<std::string>(saved, "replica_postgresql_host"), "db2.example.com");
  // Run takes the model by reference, so this is the model as it stood when the channel closed.
  EXPECT_EQ(model.installationDetails.primary_host, "kx-primary.internal.example");
  // The page while it ran: the workflow's step, the milestones marked.
  EXPECT_TRUE(lastRunningView_.starts_with("Upgrade - Current installation information"));
  EXPECT_THAT(lastRunningView_, HasSubstr("Progress: 43%"));
  EXPECT_THAT(lastRunningView_, HasSubstr(" Fetching details about your current installation\n\n"
                                          "Retrieving information from your primary server might "
                                          "take a few minutes.\n\n"));
  EXPECT_THAT(lastRunningView_, HasSubstr("🔨 Started: plan installer::get_infra_summary"));
  EXPECT_THAT(lastRunningView_, HasSubstr("🏁 Finished: task installer::get_infra_summary"));
  EXPECT_THAT(lastRunningView_, Not(HasSubstr("Starting: task")));
  EXPECT_TRUE(lastRunningView_.ends_with("\n ↑↓: scroll  CTRL+C: stop")) << lastRunningView_;
  // Data or a start message arriving again (back from the exit warning)
  // starts nothing, and keys only scroll.
  EXPECT_FALSE(model.Update(ReceiveDataMsg{DiscoveryData()}).cmd);
  EXPECT_FALSE(model.Update(fetchInstallDetailsMsg{}).cmd);
  EXPECT_FALSE(model.Update(dt::Key("ctrl+e")).cmd);
  // A resize still has an effect after the run: it clears the screen and does nothing else.
  EXPECT_EQ(dt::Outcome(model.Update(tui::WindowSizeMsg{80, 24}).cmd),
            std::vector<std::string>{"clear"});
  // Still one runner call after the repeated messages. This would catch a runner started inside
  // Update itself, which the checks for an empty command cannot see.
  EXPECT_EQ(RecordedLines(RecordPath()).size(), 1u);
  // The milestones of the run reached the screen and the log file.
  std::string logFile = ReadAll("ondra.log");
  EXPECT_THAT(logFile, HasSubstr(" Started: plan installer::get_infra_summary\n"));
  EXPECT_THAT(logFile, HasSubstr("\"status\":\"success\""));
}

struct ArgumentCase {
  const char* name;
  const char* user;
  const char* password;
  const char* keyPath;
  // Starts with its own comma so that it can be spliced in right after "json"; an empty tail adds
  // nothing.
  const char* expectedTail;  // the arguments after "json", as recorded
};
void PrintTo(const ArgumentCase& c, std::ostream* os) { *os << c.name; }

class DiscoveryArgumentsTable : public Discovery,
                                public ::testing::WithParamInterface<ArgumentCase> {};

// Compares the whole recorded call as one string, which fixes the order of the arguments as well
// as their values.
TEST_P(DiscoveryArgumentsTable, CredentialsAsGiven) {
  const ArgumentCase& c = GetParam();
  Scenario("success");
  // The expected call ends with "--log-level","debug" to match this level, and the masked command
  // line is looked for in the log written at it.
  log::SetLevel(log::Level::Debug);
  DataStore data = DiscoveryData();
  data["sshUser"] = std::string(c.user);
  data["sshPassword"] = std::string(c.password);
  data["sshKeyPath"] = std::string(c.keyPath);
  Model model = NewModel();
  Run(model, data);
  auto calls = RecordedLines(RecordPath());
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], std::string(R"(["--no-host-key-check","plan","run",)") +
                          R"("installer::get_infra_summary","-t","Primary.Example.com",)" +
                          R"("--format","json")" + c.expectedTail + R"(,"--log-level","debug"])");
  // Each string contains the empty string, so without this condition the Not(HasSubstr) check
  // would fail for rows that have no password.
  if (*c.password != '\0') {
    EXPECT_THAT(Log(), Not(HasSubstr(c.password)));
    EXPECT_THAT(Log(), HasSubstr("--password ********"));
  }
}

// The first row gives both a password and a key path and expects no --private-key: the password
// takes precedence. With nothing given, no credential flags are passed at all.
const ArgumentCase kArgumentCases[] = {
    {"UserAndPassword", "admin", kPassword, "/home/admin/.ssh/id_rsa",
     R"(,"--user","admin","--password","s3cret-ssh-pass")"},
    {"UserAndKey", "admin", "", "/home/admin/.ssh/id_rsa",
     R"(,"--user","admin","--private-key","/home/admin/.ssh/id_rsa")"},
    {"Nothing", "", "", "", ""},
};

INSTANTIATE_TEST_SUITE_P(Table, DiscoveryArgumentsTable, ::testing::ValuesIn(kArgumentCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The start fails inside Update, so there is no command to wait for and the error must already be
// on the page.
TEST_F(Discovery, ARunnerThatCannotStartShowsItsErrorAndLeavesOnCtrlE) {
  // A working directory that no longer exists: no project folder path.
  std::filesystem::create_directory(dir_ / "gone");
  // The directory has to be entered before it is removed, because changing into a missing one
  // throws.
  std::filesystem::current_path(dir_ / "gone");
  std::filesystem::remove(dir_ / "gone");
  Model model = NewModel();
  (void)model.Init();
  model = *model.Update(ReceiveDataMsg{DiscoveryData()}).model.As<Model>();
  auto started = model.Update(fetchInstallDetailsMsg{});
  model = *started.model.As<Model>();
  EXPECT_FALSE(started.cmd);
  // Goes back to a directory that exists before anything else depends on the working directory.
  std::filesystem::current_path(dir_);
  for (ScreenSize size : dt::CheckedSizes()) {
    std::string view = dt::Plain(model, size);
    EXPECT_TRUE(dt::Fits(model.View(size), size));
    EXPECT_THAT(view, HasSubstr("💔 Something went wrong!"));
    EXPECT_TRUE(view.ends_with("↑↓: scroll  CTRL+E: exit")) << view;
  }
  EXPECT_EQ(dt::Outcome(model.Update(dt::Key("ctrl+e")).cmd), std::vector<std::string>{"warning"});
  // The failure came before any call of the runner, so nothing was recorded.
  EXPECT_TRUE(RecordedLines(RecordPath()).empty());
}

}  // namespace
}  // namespace ondra::wizard::screens::upgrade::fetchInstallDetails
