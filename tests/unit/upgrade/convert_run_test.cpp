// The conversion run against the tool simulator (and, for the bar's count,
// against channels of the test's own), and the failure screen it opens.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <re2/re2.h>

#include "base/channel.h"
#include "convert_support.h"
#include "tui/widgets/spinner.h"
#include "wizard/components/kx/screens/upgrade/convertFail/convertFail.h"
#include "wizard/components/kx/screens/upgrade/convertProgress/convertProgress.h"

namespace ondra::wizard::screens::upgrade {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using namespace convert_testing;

// Follows the conversion screen from its data to the command that leaves it, then tests the
// failure screen alone. ConvertRun stands in for the program loop: Start delivers the data and the
// start message and returns the first waiting command, and Run executes each command and feeds its
// message back until the channel closes. ConvertRunLines attaches two channels instead, so a test
// chooses the exact lines and exit code. Results are read back from the data folder, the log file
// and the recorded tool calls, all found relative to the working directory.
constexpr const char* kSshPassword = "hunter2-ssh";
constexpr ScreenSize kSmall{80, 24};

// Holds both a password and a key path, so the tests can tell which of them a run uses. The
// OndraLog entry names the log file that the tests later read back as ondra.log.
DataStore RunData() {
  DataStore data = AllHosts();
  data["sshUser"] = std::string("admin");
  data["sshPassword"] = std::string(kSshPassword);
  data["sshKeyPath"] = std::string("/home/admin/.ssh/id_rsa");
  data["currentStep"] = 4;
  data["totalSteps"] = 9;
  data["config"] = std::map<std::string, std::string>{{"OndraLog", "ondra.log"}};
  return data;
}

// A file that cannot be opened reads as an empty string, with no failure raised here. Binary mode
// keeps the line ends as they were written.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// What a run came to: the command it ended with, and whether any frame on
// the way drew the password.
struct Ran {
  // Handed over without being run, so the test decides when to execute it. Stays empty if the run
  // stops before its channel closes.
  tui::Cmd end;
  bool passwordDrawn = false;
};

// Start has to come before Run, which takes the command Start returns. Both write the updated
// screen back into the caller's model, so its bar and view can be checked afterwards.
class ConvertRun : public ConvertEnv {
 protected:
  // The screen after its data arrived and the start message came back.
  tui::Cmd Start(convertProgress::Model& model, DataStore data = RunData()) {
    (void)model.Init();  // its spinner tick would wait a frame; not run
    auto received = model.Update(ReceiveDataMsg{std::move(data)});
    // Update returns a general model, so the concrete screen is taken out and copied over the
    // caller's after each message; otherwise the next message would meet the old state.
    model = *received.model.As<convertProgress::Model>();
    auto start = RunCmd(received.cmd);
    EXPECT_EQ(start.size(), 1u);
    // An empty list was already reported by the check above; testing for it first keeps start[0]
    // from being read.
    EXPECT_TRUE(start.empty() || tui::MsgAs<convertProgress::fetchConvertDetailsMsg>(start[0]));
    auto started = model.Update(convertProgress::fetchConvertDetailsMsg{});
    model = *started.model.As<convertProgress::Model>();
    return started.cmd;
  }

  // Takes every message of the run until the screen hands over.
  Ran Run(convertProgress::Model& model, tui::Cmd cmd) {
    Ran ran;
    while (cmd) {
      tui::Msg msg = cmd();
      const bool closed = tui::MsgAs<runkit::channelClosedMsg>(msg) != nullptr;
      auto result = model.Update(msg);
      model = *result.model.As<convertProgress::Model>();
      // The closing message ends the loop before another frame is drawn, and the command that came
      // with it is the way out of the screen.
      if (closed) {
        ran.end = result.cmd;
        return ran;
      }
      std::string view = model.View(kSmall);
      // Once true it stays true, so a single frame with the password is enough. The view is
      // searched after every message except the closing one.
      ran.passwordDrawn = ran.passwordDrawn || view.find(kSshPassword) != std::string::npos;
      cmd = result.cmd;
    }
    // Reached when a command comes back empty too early, also when Start returned none. The
    // failure is recorded and the test goes on with an empty end command.
    ADD_FAILURE() << "the run ended without closing its channel";
    return ran;
  }

  // Returns bare file names, in no fixed order. The folder check comes first because a directory
  // iterator throws on a path that does not exist, and some tests expect no folder or no record.
  std::vector<std::string> Records() {
    std::vector<std::string> names;
    if (!std::filesystem::is_directory("data")) return names;
    for (const auto& entry : std::filesystem::directory_iterator("data")) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }
};

TEST_F(ConvertRun, SuccessRecordsEveryHostAndMovesOn) {
  Scenario("success");
  // Lets debug lines through, so the password checks at the end cover them too.
  log::SetLevel(log::Level::Debug);
  // The screen clears, ticks its spinner and asks for the hosts, the SSH
  // access, the steps and the log file's name.
  EXPECT_THAT(Outcome(convertProgress::NewModel().Init()),
              ::testing::ElementsAre("clear", "?",
                                     "get:primary_host,replica_host,compiler_hosts,"
                                     "primary_postgresql_host,replica_postgresql_host,sshUser,"
                                     "sshPassword,sshKeyPath,totalSteps,currentStep,config"));
  convertProgress::Model model = convertProgress::NewModel();
  tui::Cmd cmd = Start(model);
  // Data or a start message arriving again never starts a second run.
  EXPECT_FALSE(model.Update(ReceiveDataMsg{RunData()}).cmd);
  EXPECT_FALSE(model.Update(convertProgress::fetchConvertDetailsMsg{}).cmd);
  // The total is set before any line has arrived; it does not come from the run's output.
  EXPECT_EQ(model.run.Bar().TotalProgress(), 54);
  std::string view = model.View(kSmall);
  EXPECT_TRUE(TitleRow(view).starts_with("Upgrade - Converting installation"));
  EXPECT_TRUE(TitleRow(view).ends_with("Progress: 44%")) << TitleRow(view);
  EXPECT_THAT(Plain(view), HasSubstr(" Conversion in progress... "));
  ExpectFills(view, kSmall);

  Ran ran = Run(model, cmd);
  EXPECT_EQ(Outcome(ran.end), std::vector<std::string>{"next"});
  EXPECT_FALSE(ran.passwordDrawn);
  EXPECT_EQ(model.run.Bar().CurrentProgress(), 54);

  auto records = Records();
  ASSERT_EQ(records.size(), 1u);
  // FullMatch covers the whole name: the outcome, eight digits, six digits and the extension, with
  // nothing before or after.
  EXPECT_TRUE(RE2::FullMatch(records[0], R"(success_convert_\d{8}_\d{6}\.json)")) << records[0];
  std::string record = ReadAll("data/" + records[0]);
  for (const char* host : {"primary.example.com", "replica.example.com", "c1.example.com",
                           "c2.example.com", "db.example.com", "dbr.example.com"}) {
    EXPECT_THAT(record, HasSubstr(host));
  }
  // The record keeps the hosts but no login: neither the password nor the user name may appear in
  // it.
  EXPECT_THAT(record, Not(HasSubstr(kSshPassword)));
  EXPECT_THAT(record, Not(HasSubstr("admin")));

  // The plan got every host and one way to log in: the password.
  auto calls = RecordedLines(RecordPath());
  // One recorded line means one run of the tool, which also confirms that the repeated messages
  // above started nothing.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_THAT(calls[0], HasSubstr(R"("plan","run","corvane::convert","--params",)"));
  // The parameters are JSON inside a recorded JSON string, hence the backslash before each inner
  // quote.
  for (const char* param : {R"(\"primary_host\":\"primary.example.com\")",
                            R"(\"replica_host\":\"replica.example.com\")",
                            R"(\"compiler_hosts\":[\"c1.example.com\",\"c2.example.com\"])",
                            R"(\"primary_postgresql_host\":\"db.example.com\")",
                            R"(\"replica_postgresql_host\":\"dbr.example.com\")"}) {
    EXPECT_THAT(calls[0], HasSubstr(param));
  }
  // The data also holds a key path, but a password that is not empty wins and the key is left out
  // of the call.
  EXPECT_THAT(calls[0], HasSubstr(R"("--user","admin","--password","hunter2-ssh")"));
  EXPECT_THAT(calls[0], Not(HasSubstr("--private-key")));

  // The lines are in the log file; the password is in no log.
  std::string logFile = ReadAll("ondra.log");
  EXPECT_THAT(logFile, HasSubstr(" Finished: plan corvane::convert in 14.3 sec\n"));
  EXPECT_THAT(logFile, Not(HasSubstr(kSshPassword)));
  EXPECT_THAT(Log(), Not(HasSubstr(kSshPassword)));
  EXPECT_THAT(Log(), HasSubstr("--password ********"));
}

TEST_F(ConvertRun, OnlyThePrimaryIsPassedWhenDiscoveryFoundNoOtherHost) {
  Scenario("silent");
  DataStore data = RunData();
  // Overwrites the hosts one key at a time. The other hosts vanish only because OnlyPrimary has
  // entries for them too; a key it lacked would keep the value from RunData and show up in the
  // parameters.
  for (const auto& [key, value] : OnlyPrimary()) data[key] = value;
  // With an empty password the run logs in with the private key instead, as the last check shows.
  data["sshPassword"] = std::string();
  convertProgress::Model model = convertProgress::NewModel();
  EXPECT_EQ(Outcome(Run(model, Start(model, data)).end), std::vector<std::string>{"next"});
  auto calls = RecordedLines(RecordPath());
  ASSERT_EQ(calls.size(), 1u);
  // The closing brace right after the primary matters: hosts that were not found are left out, not
  // sent as empty strings.
  EXPECT_THAT(calls[0], HasSubstr(R"("--params","{\"primary_host\":\"primary.example.com\"}")"));
  EXPECT_THAT(calls[0], HasSubstr(R"("--user","admin","--private-key","/home/admin/.ssh/id_rsa")"));
}

// The environment variable and value that make the simulator fail, with a name for the test.
struct FailCase {
  const char* name;
  const char* variable;
  const char* value;
};
void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

// ConvertRun is already a gtest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class ConvertRunFails : public ConvertRun, public ::testing::WithParamInterface<FailCase> {};

TEST_P(ConvertRunFails, OpensTheFailureScreenWithTheFailedRecord) {
  platform::SetEnv(GetParam().variable, GetParam().value, true);
  convertProgress::Model model = convertProgress::NewModel();
  Ran ran = Run(model, Start(model));
  auto msgs = RunCmd(ran.end);
  ASSERT_EQ(msgs.size(), 1u);
  const auto* open = tui::MsgAs<GotoSubscreenMsg>(msgs[0]);
  ASSERT_NE(open, nullptr);
  // The message carries the finished failure screen, so its fields can be read without opening it
  // in a main model.
  const auto* failure = open->Subscreen.As<convertFail::Model>();
  ASSERT_NE(failure, nullptr);

  auto records = Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_TRUE(RE2::FullMatch(records[0], R"(fail_convert_\d{8}_\d{6}\.json)")) << records[0];
  // The screen gets absolute paths, although the run works with relative ones, so the user can
  // find the files from any folder.
  EXPECT_EQ(failure->paramsFilePath, std::filesystem::absolute("data/" + records[0]).string());
  EXPECT_EQ(failure->logFilePath, std::filesystem::absolute("ondra.log").string());
  EXPECT_TRUE(failure->recordProblem.empty());
  // The error, not a milestone, is in the failure screen's log, cleaned.
  std::string shown;
  for (const auto& line : failure->log.Content().Lines()) shown += Plain(line) + "\n";
  EXPECT_THAT(shown, HasSubstr("Error: Could not find package kolvex-server"));
  EXPECT_THAT(shown, HasSubstr("Failed: plan corvane::convert"));
  EXPECT_THAT(ReadAll("ondra.log"), HasSubstr("Failed: plan corvane::convert"));
  // Each "Starting" and "Finished" line moved the bar; "Failed" ones did not.
  int counted = 0;
  int failed = 0;
  std::istringstream logLines(ReadAll("ondra.log"));
  for (std::string line; std::getline(logLines, line);) {
    // Drops the stamp in front of the first space. On a line without a space, find gives npos and
    // npos + 1 wraps to 0, so the whole line is kept.
    std::string text = line.substr(line.find(' ') + 1);
    counted += text.starts_with("Starting") || text.starts_with("Finished");
    failed += text.starts_with("Failed");
  }
  // Without at least one "Failed" line, the next check would not show that such lines leave the
  // bar alone.
  EXPECT_GT(failed, 0);
  EXPECT_EQ(model.run.Bar().CurrentProgress(), counted);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ConvertRunFails,
                         ::testing::Values(FailCase{"ThePlanAlone", "TARROW_SIM_PLAN_SCENARIOS",
                                                    "corvane::convert=fail"},
                                           FailCase{"Everything", "TARROW_SIM_SCENARIO", "fail"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConvertRun, SixtyMilestonesFillTheFiftyFourSteps) {
  Scenario("lines");
  platform::SetEnv("TARROW_SIM_MILESTONES", "60", true);
  platform::SetEnv("TARROW_SIM_LINES", "0", true);
  convertProgress::Model model = convertProgress::NewModel();
  Ran ran = Run(model, Start(model));
  EXPECT_EQ(Outcome(ran.end), std::vector<std::string>{"next"});
  // The count is held at the total, so further milestones still read 54 of 54.
  EXPECT_EQ(model.run.Bar().CurrentProgress(), 54);
  EXPECT_EQ(model.run.Bar().TotalProgress(), 54);
}

// Feeds one line at a time through a channel of the test's own and gives
// the screen a spinner tick after each, as the running program would.
class ConvertRunLines : public ConvertRun {
 protected:
  // Gives the screen its data but never the start message, so no tool is started; Attach connects
  // the test's channels in its place. The last argument lists the texts to be masked. A failed
  // assertion here makes gtest skip the test body.
  void SetUp() override {
    ConvertRun::SetUp();
    model_ = convertProgress::NewModel();
    (void)model_.Init();
    model_ = *model_.Update(ReceiveDataMsg{RunData()}).model.As<convertProgress::Model>();
    cmd_ = model_.run.Attach({lines_, exitCode_}, "convert_20261216_020000.json", {kSshPassword});
    ASSERT_TRUE(cmd_);
  }

  // One line in, one message out: the line is queued first, then the waiting command picks it up.
  // The command returned by Update waits for the next line and is kept for the next call; the one
  // from the spinner tick is dropped.
  void Line(const std::string& line) {
    ASSERT_TRUE(lines_->Send(line));
    tui::Msg msg = cmd_();
    ASSERT_NE(tui::MsgAs<runkit::resultMsg>(msg), nullptr);
    auto result = model_.Update(msg);
    model_ = *result.model.As<convertProgress::Model>();
    cmd_ = result.cmd;
    model_ = *model_.Update(tui::widgets::SpinnerTickMsg{}).model.As<convertProgress::Model>();
  }

  // Ends the run with this exit code; the screen's last command.
  tui::Cmd End(int code) {
    // Closing the lines ends the output, and the exit code is queued before the waiting command
    // runs, as nothing else on this thread could supply it later.
    lines_->Close();
    exitCode_->Send(code);
    exitCode_->Close();
    auto result = model_.Update(cmd_());
    model_ = *result.model.As<convertProgress::Model>();
    return result.cmd;
  }

  // Counts the entries of the shortened log that begin with this mark; callers include the space
  // after the symbol.
  int Marked(std::string_view mark) const {
    int count = 0;
    const auto& entries = model_.run.Cutdown().Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) count += entries[i].starts_with(mark);
    return count;
  }

  // Both channels need room because a single thread sends and receives: a send that waited for its
  // receiver would never return.
  std::shared_ptr<Channel<std::string>> lines_ = std::make_shared<Channel<std::string>>(4);
  std::shared_ptr<Channel<int>> exitCode_ = std::make_shared<Channel<int>>(1);
  convertProgress::Model model_;
  // The command waiting for the next line. Each one is run once and then replaced by what Update
  // returns.
  tui::Cmd cmd_;
};

TEST_F(ConvertRunLines, StartingAndFinishedEachMoveTheBarAndFailedIsNotMarked) {
  // 30 pairs make 60 counted lines. The bar is full after 27 pairs, and the last 6 lines must not
  // push it further.
  for (int i = 0; i < 30; ++i) {
    Line("Starting: task t" + std::to_string(i));
    Line("Finished: task t" + std::to_string(i));
    if (i == 0) {
      EXPECT_EQ(model_.run.Bar().CurrentProgress(), 2);
      EXPECT_NEAR(model_.run.Bar().Percent(), 2.0 / 54.0, 1e-9);
    }
  }
  Line("Failed: task last");
  Line("Notice: nothing to mark");
  EXPECT_EQ(model_.run.Bar().CurrentProgress(), 54);
  // The shown fraction stops at the last value set below the total.
  EXPECT_NEAR(model_.run.Bar().Percent(), 53.0 / 54.0, 1e-9);
  // The marks go on after the bar is full: all 30 of each kind are there, though the count stopped
  // at 54.
  EXPECT_EQ(Marked("🔨 "), 30);
  EXPECT_EQ(Marked("🏁 "), 30);
  EXPECT_EQ(Marked("😬 "), 0);
  // 60 task lines plus the "Failed" and "Notice" lines: the full log also keeps what is neither
  // marked nor counted.
  EXPECT_EQ(model_.run.FullLog().size(), 62u);
  // The exit code decides the outcome: with 0 the screen moves on despite the "Failed" line.
  EXPECT_EQ(Outcome(End(0)), std::vector<std::string>{"next"});
}

TEST_F(ConvertRunLines, ThePasswordIsNeverDrawnNorWritten) {
  // The password is placed in a line that gets a mark and in one that does not, so both ways
  // through the screen have to mask it.
  Line("Starting: connecting as admin with hunter2-ssh");
  Line("Error: login hunter2-ssh refused");
  for (ScreenSize size : {kSmall, ScreenSize{100, 30}}) {
    std::string view = model_.View(size);
    ExpectFills(view, size);
    EXPECT_THAT(Plain(view), HasSubstr("🔨 Starting: connecting as admin with ********"));
    EXPECT_THAT(view, Not(HasSubstr(kSshPassword)));
  }
  // A code other than 0 leads to the failure screen, which must have received the masked lines.
  auto msgs = RunCmd(End(1));
  ASSERT_EQ(msgs.size(), 1u);
  const auto* failure = tui::MsgAs<GotoSubscreenMsg>(msgs[0])->Subscreen.As<convertFail::Model>();
  ASSERT_NE(failure, nullptr);
  for (const auto& line : failure->log.Content().Lines()) {
    EXPECT_THAT(line, Not(HasSubstr(kSshPassword)));
  }
  EXPECT_THAT(failure->View({100, 30}), Not(HasSubstr(kSshPassword)));
  std::string logFile = ReadAll("ondra.log");
  EXPECT_THAT(logFile, HasSubstr("Error: login ******** refused"));
  EXPECT_THAT(logFile, Not(HasSubstr(kSshPassword)));
  EXPECT_THAT(ReadAll(failure->paramsFilePath), Not(HasSubstr(kSshPassword)));
}

TEST_F(ConvertRun, ARunnerThatCannotStartShowsTheErrorWithAWayOut) {
  // A working directory that no longer exists: no project folder path.
  std::filesystem::create_directory(dir_ / "gone");
  // Enters the folder and then removes it, which leaves the process with a working directory that
  // has no path to look up.
  std::filesystem::current_path(dir_ / "gone");
  std::filesystem::remove(dir_ / "gone");
  convertProgress::Model model = convertProgress::NewModel();
  EXPECT_FALSE(Start(model));
  // Returns to a folder that exists before the relative paths are used again.
  std::filesystem::current_path(dir_);
  std::string view = Plain(model.View(kSmall));
  EXPECT_THAT(view, HasSubstr("💔 Something went wrong!"));
  // Scrolling and exiting are the only keys offered once the start has failed.
  EXPECT_TRUE(view.ends_with("↑↓: scroll  CTRL+E: exit")) << view;
  EXPECT_EQ(Outcome(model.Update(Key("ctrl+e")).cmd), std::vector<std::string>{"warning"});
  EXPECT_TRUE(RecordedLines(RecordPath()).empty());
}

TEST_F(ConvertRun, ParametersThatCannotBeEncodedStartNothingAndSayWhy) {
  DataStore data = RunData();
  // The byte 0xff cannot occur in valid UTF-8, so the host name has no JSON form. The dot after it
  // ends the hex escape.
  data["replica_host"] = std::string("r\xff.example.com");
  convertProgress::Model model = convertProgress::NewModel();
  // Start itself returns the way out here, as no channel was opened, so Run is not needed.
  auto msgs = RunCmd(Start(model, data));
  ASSERT_EQ(msgs.size(), 1u);
  const auto* failure = tui::MsgAs<GotoSubscreenMsg>(msgs[0])->Subscreen.As<convertFail::Model>();
  ASSERT_NE(failure, nullptr);
  std::string shown;
  for (const auto& line : failure->log.Content().Lines()) shown += Plain(line);
  EXPECT_THAT(shown, HasSubstr("parameters could not be encoded"));
  EXPECT_TRUE(RecordedLines(RecordPath()).empty());
  EXPECT_TRUE(Records().empty());
}

TEST_F(ConvertRun, AWindowSizeResizesWithoutClearing) {
  convertProgress::Model model = convertProgress::NewModel();
  // At 70 columns the two limits come to 50 and 34, so the bar ends up 34 wide.
  auto result = model.Update(tui::WindowSizeMsg{70, 24});
  EXPECT_FALSE(result.cmd);
  // The terminal less twice the bar's padding less 16, within the largest
  // width of a bar made at this size: the terminal less 36.
  EXPECT_EQ(result.model.As<convertProgress::Model>()->run.Bar().Width(),
            std::min(70 - 4 - 16, 70 - 36));
}

// A failed run's output with the error near the end. The notices only make it longer, so that a
// test can push the first line out of view.
std::vector<std::string> FailedLog(int notices) {
  std::vector<std::string> log = {"Starting: plan corvane::convert"};
  for (int i = 0; i < notices; ++i) log.push_back("Notice: step " + std::to_string(i));
  // Colour codes, a tab and a carriage return test the cleaning. The tab is removed, not turned
  // into a space, so the words meet as "convertkolvex" in the expected text.
  log.push_back("\x1b[1;31mError:\x1b[0m Could not convert\t\x1b[1mkolvex\x1b[0m\r");
  log.push_back("Failed: plan corvane::convert");
  return log;
}

TEST(ConvertFail, ShowsTheCleanedLogAndWhereTheFilesAre) {
  for (ScreenSize size : {kSmall, ScreenSize{100, 30}}) {
    SCOPED_TRACE(size.width);
    convertFail::Model model(FailedLog(0), "/w/ondra.log", "/w/data/fail_convert_1.json", "", size);
    std::string view = model.View(size);
    ExpectFills(view, size);
    EXPECT_TRUE(TitleRow(view).starts_with("Upgrade - Converting installation"));
    EXPECT_TRUE(TitleRow(view).ends_with("Progress: Interrupted"));
    std::string plain = Plain(view);
    EXPECT_EQ(plain.find('\x1b'), std::string::npos);
    EXPECT_THAT(plain, HasSubstr("❌ The conversion could not be completed.\n"));
    EXPECT_THAT(plain, HasSubstr("Error: Could not convertkolvex"));
    EXPECT_THAT(plain, HasSubstr("To retry"));
    EXPECT_THAT(plain, HasSubstr("The log file is located here: \n/w/ondra.log\n\n"));
    EXPECT_THAT(plain, HasSubstr("The parameters used for this upgrade can be found here: "
                                 "\n/w/data/fail_convert_1.json\n"));
    EXPECT_THAT(plain, HasSubstr("CTRL+R: retry"));
    EXPECT_THAT(plain, Not(HasSubstr("CTRL+H")));
  }
  std::string flat =
      Plain(convertFail::Model(FailedLog(0), "l", "p", "", {100, 30}).View({100, 30}));
  // Line ends become spaces, so the sentences match wherever they wrap. The two spaces before "The
  // log file" are the end of the row and the empty row after it.
  for (auto& c : flat) c = c == '\n' ? ' ' : c;
  EXPECT_THAT(flat,
              HasSubstr("View the details of the upgrade log to understand what went wrong. To "
                        "retry conversion, press CTRL+R.  The log file"));
}

TEST(ConvertFail, KeysRetryExitToggleOrScroll) {
  // 200 notices and three other lines make 203, far more than 30 rows can show.
  convertFail::Model model(FailedLog(200), "l", "p", "", ScreenSize{100, 30});
  EXPECT_EQ(Outcome(model.Init()),
            (std::vector<std::string>{"clear", "get:toggled_controls_state"}));
  struct Case {
    const char* key;
    std::vector<std::string> outcome;
  };
  // The retry first names the screen to go to and then closes the failure screen, in that order.
  for (const auto& c : std::vector<Case>{{"ctrl+r", {"goto:conversionRequired", "exit-subscreens"}},
                                         {"ctrl+e", {"warning"}},
                                         {"ctrl+k", {"save:toggled_controls_state"}},
                                         {"ctrl+b", {}},
                                         {"enter", {}},
                                         {"ctrl+h", {}},
                                         {"up", {}}}) {
    // The returned model is dropped, so each key meets the same untouched screen.
    EXPECT_EQ(Outcome(model.Update(Key(c.key)).second), c.outcome) << c.key;
  }
  auto [toggled, save] = model.Update(Key("ctrl+k"));
  EXPECT_NE(toggled.chrome.help.ShowAll(), model.chrome.help.ShowAll());
  // Sent to the original model, not the toggled one, so the flag must come from the data.
  auto [received, none] = model.Update(ReceiveDataMsg{{{"toggled_controls_state", false}}});
  EXPECT_FALSE(received.chrome.help.ShowAll());
  EXPECT_FALSE(none);
  EXPECT_EQ(Outcome(model.Update(tui::WindowSizeMsg{80, 24}).second),
            std::vector<std::string>{"clear"});

  // The screen opens on the end of the log, where the failure is; the
  // start is a scroll up.
  convertFail::Model scrolled = model;
  Press(scrolled, {"home"});
  EXPECT_EQ(scrolled.log.Offset(), 0u);
  // The unscrolled screen hides the first line, which shows that it opened at the end and that
  // "home" made the difference.
  EXPECT_THAT(Plain(model.View({100, 30})), Not(HasSubstr("Starting: plan corvane::convert")));
  EXPECT_THAT(Plain(scrolled.View({100, 30})), HasSubstr("Starting: plan corvane::convert"));
}

TEST(ConvertFail, NamesWhereTheRecordWentWhenTheDataFolderRefusedIt) {
  // The fourth argument is the reason the data folder was refused. When it is not empty the screen
  // quotes it, and the record's path lies outside that folder.
  convertFail::Model model(FailedLog(0), "/w/ondra.log", "/w/fail_convert_1.json",
                           "data is not a folder", ScreenSize{100, 30});
  std::string flat = Plain(model.View({100, 30}));
  for (auto& c : flat) c = c == '\n' ? ' ' : c;
  EXPECT_THAT(flat, HasSubstr("could not be saved in the data folder (data is not a folder)"));
}

}  // namespace
}  // namespace ondra::wizard::screens::upgrade
