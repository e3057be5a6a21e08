/*
 * Plays made-up tool runs through a run screen and checks what it draws, keeps, writes to disk and
 * finally reports. A run is a channel of output lines plus a channel for the exit code. Attaching
 * it yields a command, and calling that gives a message that goes back to the screen for the next
 * command, until the closing message is handed to Finish. The pieces under the screen, such as the
 * line cleaner, the line logs, the scrolling window and the ending sentences, are also tested
 * alone. Tests that touch files use relative paths inside the fixture's working folder, and the
 * signal tests poll for a file because it may appear some time after the signal.
 */
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <re2/re2.h>

#include "support/case_text.h"
#include "support/keys.h"
#include "support/raise_signal.h"
#include "support/working_folder.h"
#include "tui/style/style.h"
#include "wizard/common/messages.h"
#include "wizard/common/vpscrollbar.h"
#include "wizard/utils/runScreen/runScreen.h"

namespace ondra::wizard::runkit {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Every escape in a drawn text starts a colour sequence, and nothing else
// of the C0 or C1 controls (line breaks aside) is there: the text cannot
// move the cursor or change anything outside its rows.
bool OnlyColourSequences(const std::string& text) {
  // Digits and semicolons up to an "m" are all this accepts. A sequence such as "\x1b[2J" does not
  // match, so its escape byte stays in the text and fails the check for bytes below 0x20.
  static const RE2 kColour(R"(\x1b\[[0-9;]*m)");
  std::string rest = text;
  // Colours have to go before the scan, since each of them starts with an escape byte.
  // "\x1b[31mred\x1b[0m" becomes "red", and whatever control byte remains is then a real finding.
  RE2::GlobalReplace(&rest, kColour, "");
  for (std::size_t i = 0; i < rest.size(); ++i) {
    auto c = static_cast<unsigned char>(rest[i]);
    if ((c < 0x20 && c != '\n') || c == 0x7f) return false;
    // In UTF-8 the C1 controls U+0080 to U+009F are the byte pairs c2 80 to c2 9f. A pair such as
    // c2 a0, the no-break space, passes, and the bound on i keeps a c2 at the very end from
    // reading past the text.
    if (c == 0xc2 && i + 1 < rest.size() && static_cast<unsigned char>(rest[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(rest[i + 1]) <= 0x9f) {
      return false;
    }
  }
  return true;
}

// No drawn line is wider than the terminal.
void ExpectFits(const std::string& view, ScreenSize size) {
  std::size_t start = 0;
  int row = 0;
  // The comparison includes the end position, so a text ending in a line break has one more, empty
  // row: "a\n" counts as two rows, and an empty text as one.
  while (start <= view.size()) {
    std::size_t end = view.find('\n', start);
    std::string line = view.substr(start, end == std::string::npos ? end : end - start);
    EXPECT_LE(tui::style::Width(line), size.width) << "row " << row << ": " << line;
    if (end == std::string::npos) break;
    start = end + 1;
    ++row;
  }
  // At the end row is the index of the last row, so the number of rows is one more.
  EXPECT_LE(row + 1, size.height) << view;
}

// Both logs append at index 1 after the copy. If they shared storage without noticing, "c" would
// replace "b" in the first log, and clearing the first would empty the second.
TEST(LineLog, CopiesShareTheirCommonLinesButNotLaterOnes) {
  LineLog first;
  first.Append("a");
  LineLog second = first;
  first.Append("b");
  second.Append("c");
  EXPECT_EQ(first.Lines(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(second.Lines(), (std::vector<std::string>{"a", "c"}));
  first.Clear();
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(second.size(), 2u);
}

struct DisplayCase {
  std::string name;
  std::string line;
  std::string shown;
};
// GoogleTest finds this overload by the type's namespace and prints the case name in a failure
// instead of the bytes of the struct.
void PrintTo(const DisplayCase& c, std::ostream* os) { *os << c.name; }

class DisplayLineCases : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayLineCases, KeepsTheTextAndNothingThatDrivesTheTerminal) {
  std::string shown = DisplayLine(GetParam().line);
  EXPECT_EQ(shown, GetParam().shown) << testing::CaseText(shown);
  EXPECT_TRUE(OnlyColourSequences(shown));
}

// Only the control byte of a sequence that is not a colour goes, so "\x1b[5A" leaves "[5A" as
// harmless letters. Tabs vanish without a space in their place. Each invalid byte becomes U+FFFD
// (ef bf bd), which is why the raw 9b is replaced while the well-formed pair c2 9b is dropped. The
// literals are split before "2J" because a hex escape would otherwise take the 2 as one more
// digit.
INSTANTIATE_TEST_SUITE_P(
    Lines, DisplayLineCases,
    ::testing::Values(DisplayCase{"Colours", "\x1b[1;31mError:\x1b[0m no package",
                                  "Error: no package"},
                      DisplayCase{"TabsAndLineEnds", "\tfrom a.rb:42\tin x\r", "from a.rb:42in x"},
                      DisplayCase{"CursorMoveWithoutM", "up\x1b[5A", "up[5A"},
                      DisplayCase{"TitleSequence", "\x1b]0;title\x07rest", "]0;titlerest"},
                      DisplayCase{"InvalidUtf8", "caf\xe9 \xff", "caf\xEF\xBF\xBD \xEF\xBF\xBD"},
                      DisplayCase{"C1Csi",
                                  "a\xc2\x9b"
                                  "2Jb",
                                  "a2Jb"},
                      DisplayCase{"RawC1Byte",
                                  "a\x9b"
                                  "2J",
                                  "a\xEF\xBF\xBD"
                                  "2J"},
                      DisplayCase{"Overlong", "\xc0\xaf", "\xEF\xBF\xBD\xEF\xBF\xBD"},
                      DisplayCase{"Emoji", "🏁 done", "🏁 done"}),
    [](const auto& info) { return info.param.name; });

TEST(DisplayLine, AMegabyteLineIsCutOnACharacterBoundary) {
  std::string huge;
  // 2^19 characters of two bytes each make 1,048,576 bytes.
  for (int i = 0; i < (1 << 19); ++i) huge += "é";
  std::string shown = DisplayLine(huge);
  EXPECT_LE(shown.size(), kDisplayBytes);
  // At most one byte of the limit may go unused, which happens when the limit is odd and the next
  // two-byte character no longer fits.
  EXPECT_GT(shown.size(), kDisplayBytes - 2);
  EXPECT_EQ(shown.size() % 2, 0u);  // whole characters only
}

TEST(CutdownLog, StartsWithEmptySlotsAndMarksMilestones) {
  CutdownLog log;
  ASSERT_EQ(log.Entries().size(), static_cast<std::size_t>(highlightLimit));
  struct Case {
    const char* line;
    Milestone milestone;
    const char* entry;
  };
  // A milestone word counts at the very start of the line, so the indented "Finished:" is none.
  // For an ordinary line Add returns null and the log does not grow.
  const Case cases[] = {
      {"Starting: plan x", Milestone::Started, "🔨 Starting: plan x"},
      {"Finished: task y", Milestone::Finished, "🏁 Finished: task y"},
      {"Failed: task z", Milestone::Failed, "😬 Failed: task z"},
      {"Error: something", Milestone::None, nullptr},
      {" Finished: indented", Milestone::None, nullptr},
  };
  // Counts the empty slots as well, so after the increment the newest entry is at expected - 1.
  std::size_t expected = highlightLimit;
  for (const auto& c : cases) {
    const MilestoneRule* rule = log.Add(c.line);
    EXPECT_EQ(rule ? rule->milestone : Milestone::None, c.milestone) << c.line;
    if (c.entry != nullptr) {
      ++expected;
      EXPECT_EQ(log.Entries()[expected - 1], c.entry);
    }
    EXPECT_EQ(log.Entries().size(), expected) << c.line;
  }
  // Clearing brings back the empty slots rather than a log of length zero, so code that indexes
  // the first highlightLimit entries still works after it.
  log.Clear();
  EXPECT_EQ(log.Entries().size(), static_cast<std::size_t>(highlightLimit));
  EXPECT_TRUE(log.Entries()[0].empty());
}

TEST(LogView, DrawsOnlyItsWindowFollowsAndScrolls) {
  LogView view;
  view.Resize(40, 12);  // ten content rows inside the border
  LineLog log;
  for (int i = 0; i < 100000; ++i) log.Append("line " + std::to_string(i));
  view.Follow(log.size());
  std::string drawn = tui::style::StripAnsi(view.View(log));
  EXPECT_THAT(drawn, HasSubstr("line 99999"));
  EXPECT_THAT(drawn, HasSubstr("line 99990"));
  EXPECT_THAT(drawn, Not(HasSubstr("line 99989")));
  EXPECT_THAT(drawn, HasSubstr("█"));  // the scroll bar

  struct Case {
    const char* key;
    std::size_t offset;
  };
  // Each move starts where the one before it ended. From 99990, "up" gives 99989 and a page of ten
  // rows gives 99979; from 0, "down" and "pgdown" give 1 and 11. The last "down" is already at the
  // bottom and stays at 99990.
  const Case moves[] = {{"up", 99989},  {"pgup", 99979}, {"home", 0},    {"down", 1},
                        {"pgdown", 11}, {"end", 99990},  {"down", 99990}};
  for (const auto& move : moves) {
    // The result says whether the key is a scrolling key, not whether the view moved: the last
    // "down" changes nothing and still returns true, while "x" returns false.
    EXPECT_TRUE(view.Scroll(ondra::testing::Key(move.key), log.size())) << move.key;
    EXPECT_EQ(view.Offset(), move.offset) << move.key;
  }
  EXPECT_FALSE(view.Scroll(ondra::testing::Key("x"), log.size()));
}

// The bar can be made from a viewport or from drawn text with a ScrollWindow describing it. Both
// have to give the same text, here for ten lines in five rows with the top at line index 3.
TEST(ScrollBar, AWindowGivesTheViewportsBar) {
  tui::widgets::Viewport viewport(tui::widgets::ViewportOptions{.width = 10, .height = 5});
  viewport.SetContent("1\n2\n3\n4\n5\n6\n7\n8\n9\n10");
  viewport.SetYOffset(3);
  EXPECT_EQ(AddScrollBar(viewport),
            AddScrollBar(viewport.View(), ScrollWindow{.height = 5,
                                                       .visible = viewport.VisibleLineCount(),
                                                       .content = 10,
                                                       .offset = 3}));
}

// The log name under "config" decides where a run's plan log is written, relative to the working
// folder. One step number is a double and the other an int, and the screen must read both as whole
// numbers.
DataStore RunData(const std::string& logName) {
  return {{"primary_host", std::string("p.example")},
          {"primary_postgresql_host", std::string("db.example")},
          {"replica_host", std::string("r.example")},
          {"sshPassword", std::string("hunter2-ssh")},
          {"currentStep", 17.0},  // a resumed session's numbers are doubles
          {"totalSteps", 18},
          {"config", std::map<std::string, std::string>{{"OndraLog", logName}}}};
}

// Feeds lines through channels the way the runner does, then the code.
utils::TarrowRun Feed(std::vector<std::string> lines, int exitCode, std::thread& producer) {
  // The exit code channel has room for one value, so the code can be sent before anyone reads it.
  utils::TarrowRun run{std::make_shared<Channel<std::string>>(), std::make_shared<Channel<int>>(1)};
  // The thread holds its own copy of run, and with it shared ownership of both channels, so they
  // outlive the caller's copy. The caller has to join producer before it goes out of scope,
  // because destroying a joinable std::thread ends the process.
  producer = std::thread([run, lines = std::move(lines), exitCode] {
    for (const auto& line : lines) run.lines->Send(line);
    // Closing the lines tells the reader that no more will come. The exit code follows on its own
    // channel.
    run.lines->Close();
    run.exitCode->Send(exitCode);
    run.exitCode->Close();
  });
  return run;
}

// Takes every message of the run until it ends; checks each frame on the way.
RunEnd Drain(RunScreen& screen, tui::Cmd cmd, ScreenSize size) {
  // Every command is expected to yield either the closing message, which ends the loop through
  // Finish, or a batch of lines, for which OnLines returns the command that waits for the next
  // message.
  while (cmd) {
    tui::Msg msg = cmd();
    if (const auto* closed = tui::MsgAs<channelClosedMsg>(msg)) {
      auto end = screen.Finish(*closed);
      EXPECT_TRUE(end.has_value());
      return end.value_or(RunEnd{});
    }
    cmd = screen.OnLines(*tui::MsgAs<resultMsg>(msg));
    std::string view = screen.View("Install - Review and install", " Installing Kolvex... ", size);
    EXPECT_TRUE(OnlyColourSequences(view)) << testing::CaseText(view);
    ExpectFits(view, size);
  }
  ADD_FAILURE() << "the run ended without closing its channel";
  return {};
}

class RunScreenTest : public ondra::testing::WorkingFolder {};

TEST_F(RunScreenTest, TwentyFinishedOfFiftyEightStepsAndFailedMarks) {
  RunScreen screen(ScreenSize{100, 30});
  (void)screen.Init({});
  ASSERT_TRUE(screen.TakeData(RunData("ondra.log")));
  EXPECT_EQ(screen.StepNumber, 17);
  EXPECT_EQ(screen.TotalSteps, 18);
  screen.Bar().CalculateTotalProgress(params::ToDataStore(params::BuildParamMap(screen.Data())));
  ASSERT_EQ(screen.Bar().TotalProgress(), 58);

  // 22 lines in all: one start at index 0, nineteen finished at 1 to 19, the error at 20 and the
  // failure at 21. Finished and failed tasks move the bar, giving 19 + 1 = 20, while the start and
  // the error do not.
  std::vector<std::string> lines = {"Starting: plan corvane::install"};
  for (int i = 0; i < 19; ++i) lines.push_back("Finished: task t" + std::to_string(i));
  lines.push_back("Error: \x1b[31mbroken\x1b[0m with hunter2-ssh in it");
  lines.push_back("Failed: task last");
  std::thread producer;
  tui::Cmd cmd =
      screen.Attach(Feed(lines, 2, producer), "install_20260122_105230.json", {"hunter2-ssh"});
  ASSERT_TRUE(cmd);
  // A second start is refused while the first runs.
  EXPECT_FALSE(screen.Attach({}, "install_x.json", {}));

  // Stop before the end to look at the screen mid-run.
  std::size_t taken = 0;
  // One message may carry several lines, so the loop counts lines, not messages. It stops with the
  // closing message still to be fetched by cmd, which lets the checks below see the screen before
  // Finish clears it.
  while (taken < lines.size()) {
    auto msg = cmd();
    const auto* result = tui::MsgAs<resultMsg>(msg);
    ASSERT_NE(result, nullptr);
    taken += result->lines.size();
    cmd = screen.OnLines(*result);
  }
  // All lines have been taken and the exit code fits its channel, so the producer has nothing left
  // to wait for.
  producer.join();
  EXPECT_EQ(screen.Bar().CurrentProgress(), 20);
  (void)screen.Bar().Tick();
  EXPECT_NEAR(screen.Bar().Percent(), 20.0 / 58.0, 1e-9);
  const LineLog& entries = screen.Cutdown().Entries();
  // The 21 milestones are the start, nineteen finished tasks and the failure. The error line is in
  // the full log alone.
  ASSERT_EQ(entries.size(), static_cast<std::size_t>(highlightLimit) + 21);
  EXPECT_EQ(entries[highlightLimit], "🔨 Starting: plan corvane::install");
  EXPECT_EQ(entries[entries.size() - 1], "😬 Failed: task last");
  EXPECT_EQ(screen.FullLog().size(), lines.size());
  // The full log masks the password but keeps the colour codes of the line, unlike the log file
  // checked below, where they are removed.
  EXPECT_EQ(screen.FullLog()[20], "Error: \x1b[31mbroken\x1b[0m with ******** in it");

  for (ScreenSize size : {ScreenSize{80, 24}, ScreenSize{100, 30}}) {
    std::string view = screen.View("Install - Review and install", " Installing Kolvex... ", size);
    ExpectFits(view, size);
    std::string plain = tui::style::StripAnsi(view);
    EXPECT_THAT(plain, HasSubstr("😬 Failed: task last")) << plain;  // follows the newest line
    EXPECT_THAT(plain, HasSubstr("Progress: 98%"));
    EXPECT_TRUE(plain.ends_with("↑↓: scroll  CTRL+C: stop")) << plain;
  }

  std::string logFile = ReadFile("ondra.log");
  // In the log file each line has a prefix without spaces, then one space, then the text. The
  // leading line break in the pattern shows that the error starts a line of its own.
  EXPECT_TRUE(RE2::PartialMatch(logFile, R"(\n\S+ Error: broken with \*{8} in it\n)")) << logFile;
  EXPECT_THAT(logFile, Not(HasSubstr("hunter2")));

  auto end = Drain(screen, cmd, {100, 30});
  EXPECT_EQ(end.exitCode, 2);
  // A failed run's log ends with how the tool ended.
  ASSERT_EQ(end.fullLog.size(), lines.size() + 1);
  EXPECT_EQ(end.fullLog[lines.size()], "Tarrow ended with status 2.");
  // Finish hands the lines over in its result and leaves the screen's own logs as they were before
  // the run.
  EXPECT_EQ(screen.Cutdown().Entries().size(), static_cast<std::size_t>(highlightLimit));
  EXPECT_TRUE(screen.FullLog().empty());
}

TEST_F(RunScreenTest, HostileLinesNeverReachTheScreenRaw) {
  RunScreen screen(ScreenSize{80, 24});
  ASSERT_TRUE(screen.TakeData(RunData("ondra.log")));
  // One line each for sheer length, invalid UTF-8, clearing the screen and moving the cursor, a
  // colour left switched on, and a title sequence together with a C1 control. Drain checks every
  // frame drawn while they arrive.
  std::vector<std::string> lines = {
      "Finished: " + std::string(1 << 20, 'x'),
      "Finished: caf\xe9 \xff\xfe bytes",
      "Starting: \x1b[2J\x1b[H\x1b[10;10Hmoved",
      "Finished: colours on \x1b[7;32m",
      "Failed: \x1b]0;title\x07 and \xc2\x9b"
      "2J",
  };
  std::thread producer;
  auto end = Drain(screen, screen.Attach(Feed(lines, 0, producer), "install_y.json", {}), {80, 24});
  producer.join();
  // With exit code 0 no ending sentence is added, so the counts are equal.
  EXPECT_EQ(end.fullLog.size(), lines.size());
  EXPECT_EQ(end.fullLog[0].size(), lines[0].size());  // the full log keeps the line
}

// Ten thousand lines of an ordinary plan: every one in the full log and one
// plan log line each in the log file, the milestones alone on screen.
TEST_F(RunScreenTest, TenThousandLinesAreAllKept) {
  RunScreen screen(ScreenSize{80, 24});
  ASSERT_TRUE(screen.TakeData(RunData("ondra.log")));
  std::vector<std::string> lines;
  for (int i = 0; i < 10'000; ++i) {
    // Multiples of 1000 from 0 to 9000 give ten milestones among the ten thousand lines.
    lines.push_back(i % 1000 == 0 ? "Finished: step " + std::to_string(i)
                                  : "Notice: line " + std::to_string(i));
  }
  std::thread producer;
  auto end = Drain(screen, screen.Attach(Feed(lines, 0, producer), "install_z.json", {}), {80, 24});
  producer.join();
  ASSERT_EQ(end.fullLog.size(), lines.size());
  EXPECT_EQ(end.fullLog[9'999], lines[9'999]);
  std::ifstream log("ondra.log");
  int written = 0;
  for (std::string line; std::getline(log, line); ++written) {
    // Without a space, find would return npos, and npos + 1 wraps to 0, so the next check would
    // compare the whole line instead of the part behind the prefix.
    ASSERT_NE(line.find(' '), std::string::npos) << line;
    EXPECT_EQ(line.substr(line.find(' ') + 1), lines[static_cast<std::size_t>(written)]);
  }
  EXPECT_EQ(written, 10'000);
}

// Lines arriving while the user reads further up do not pull the view back
// to the bottom; scrolling to the bottom follows the newest line again.
TEST_F(RunScreenTest, AScrolledViewStaysWhileLinesArrive) {
  const ScreenSize size{80, 24};
  RunScreen screen(size);
  ASSERT_TRUE(screen.TakeData(RunData("ondra.log")));
  // Room for 64 lines lets this one thread send a batch of forty before it reads any of them.
  auto lines = std::make_shared<Channel<std::string>>(64);
  tui::Cmd cmd = screen.Attach({lines, std::make_shared<Channel<int>>(1)}, "install_s.json", {});
  // Sends a batch, then takes a single message for it. The checks count on that message carrying
  // all lines waiting in the channel.
  auto feed = [&](const std::vector<std::string>& batch) {
    for (const auto& line : batch) lines->Send(line);
    tui::Msg msg = cmd();
    cmd = screen.OnLines(*tui::MsgAs<resultMsg>(msg));
  };
  auto shown = [&](const std::string& text) {
    return screen.View("Install - Review and install", " Installing Kolvex... ", size).find(text) !=
           std::string::npos;
  };
  std::vector<std::string> first;
  for (int i = 0; i < 40; ++i) first.push_back("Finished: step " + std::to_string(i));
  feed(first);
  ASSERT_TRUE(shown("step 39"));
  // Five rows up put step 39 below the window, along with anything appended after it.
  for (int i = 0; i < 5; ++i) screen.Update(ondra::testing::Key("up"));
  ASSERT_FALSE(shown("step 39"));
  // The notice goes to the full log, so the milestone view grows by one line, step 40. A jump to
  // the bottom would show steps 39 and 40 together.
  feed({"Notice: not a milestone", "Finished: step 40"});
  EXPECT_FALSE(shown("step 39"));
  EXPECT_FALSE(shown("step 40"));
  screen.Update(ondra::testing::Key("end"));
  EXPECT_TRUE(shown("step 40"));
  // No key is pressed before this batch: being at the bottom is enough for the view to follow
  // again.
  feed({"Finished: step 41"});
  EXPECT_TRUE(shown("step 41"));
  lines->Close();
}

TEST_F(RunScreenTest, ErrorStateOffersOnlyTheWayOut) {
  RunScreen screen(ScreenSize{80, 24});
  ASSERT_TRUE(screen.TakeData(RunData("ondra.log")));
  // A working directory that no longer exists: the runner cannot start.
  std::filesystem::create_directory("gone");
  std::filesystem::current_path("gone");
  std::filesystem::remove(folder_ / "gone");
  EXPECT_FALSE(screen.Start({"plan", "run", "corvane::install"}, "install_z.json", {}));
  // Back to a folder that exists before anything else uses a relative path.
  std::filesystem::current_path(folder_);
  ASSERT_TRUE(screen.InErrorState());
  std::string view = tui::style::StripAnsi(screen.View("T", " H ", {80, 24}));
  EXPECT_THAT(view, HasSubstr("💔 Something went wrong!\n\n"));
  EXPECT_THAT(view, HasSubstr("for more information."));
  EXPECT_TRUE(view.ends_with("CTRL+E: exit")) << view;
  tui::Cmd exit = screen.Update(ondra::testing::Key("ctrl+e"));
  ASSERT_TRUE(exit);
  EXPECT_TRUE(tui::MsgAs<GoToWarningScreenMsg>(exit()));
  // Keys that do something elsewhere give no command here, and neither a new start nor new data is
  // accepted, so the error state lasts until the screen is left.
  for (const char* key : {"enter", "down", "ctrl+r"}) {
    EXPECT_FALSE(screen.Update(ondra::testing::Key(key))) << key;
  }
  EXPECT_FALSE(screen.Start({}, "install_z.json", {}));
  EXPECT_FALSE(screen.TakeData(RunData("other.log")));
}

TEST_F(RunScreenTest, RecordGoesElsewhereWhenTheDataFolderRefusesIt) {
  // A plain file named "data" makes it impossible to create the folder of that name, so the record
  // has to go elsewhere.
  Write("data", "a file where the folder should be");
  std::filesystem::create_directories("logs");
  DataStore data = RunData("logs/ondra.log");
  data["console_password"] = std::string("S3cret-console");
  RunRecord record =
      SaveRunRecord(data, params::RunOutcome::kSucceeded, "install_1.json", "logs/ondra.log");
  // The fallback is the log file's folder. The outcome gives the prefix, so "install_1.json"
  // becomes "logs/success_install_1.json", reported as an absolute path.
  EXPECT_EQ(record.path, std::filesystem::absolute("logs/success_install_1.json").string());
  EXPECT_FALSE(record.problem.empty());
  // The record itself contains the console password, hence the owner-only mode 0600, but the
  // problem text is meant for the screen and must not repeat it.
  EXPECT_THAT(record.problem, Not(HasSubstr("S3cret")));
  EXPECT_THAT(ReadFile(record.path), HasSubstr("S3cret-console"));
  EXPECT_EQ(Permissions(record.path), 0600u);
  std::string line = tui::style::StripAnsi(RecordProblemLine(record.problem, record.path));
  EXPECT_THAT(line, HasSubstr(record.path));
  EXPECT_THAT(line, Not(HasSubstr("S3cret")));

  EXPECT_TRUE(RecordProblemLine("", "x").empty());
}

TEST_F(RunScreenTest, TerminateSignalLeavesAFailedRecordAndAnInterruptIsHarmless) {
  RunScreen screen(ScreenSize{80, 24});
  (void)screen.Init({});
  ASSERT_TRUE(screen.TakeData(RunData("ondra.log")));
  screen.SetDatum("console_password", std::string("S3cret-console"));
  std::thread producer;
  // No producer here: the channels stay open, so the run is still under way when the signals
  // arrive.
  utils::TarrowRun run{std::make_shared<Channel<std::string>>(), std::make_shared<Channel<int>>(1)};
  tui::Cmd cmd = screen.Attach(run, "install_20260122_105230.json", {});
  ASSERT_TRUE(cmd);

  const std::string record = "data/fail_install_20260122_105230.json";
  // The interrupt comes first, so the test gets past this line only if the process survives it.
  // The record is then the work of the terminate signal.
  ondra::testing::RaiseInterrupt();
  ondra::testing::RaiseTerminate();
  // The record may be written some time after the signal is raised, so the test polls for up to
  // ten seconds and fails on the check below if nothing came.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Read until it opens: under wine a file being renamed into place cannot
  // be opened for that moment.
  while (ReadFile(record).empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::yield();
  }
  ASSERT_TRUE(std::filesystem::exists(record));
  EXPECT_THAT(ReadFile(record), HasSubstr("S3cret-console"));
  EXPECT_THAT(ReadFile(record), HasSubstr("p.example"));

  // The end of the run stops the task; the record written first stays.
  run.lines->Close();
  run.exitCode->Send(0);
  auto end = Drain(screen, cmd, {80, 24});
  EXPECT_EQ(end.exitCode, 0);
}

// A password may happen to sit in a milestone's first word: the milestone
// is still one (the bar moves, the mark is there), and what is shown, kept
// and written has the password masked.
struct SecretCase {
  std::string name;
  // Text that occurs in at least one of the test's three lines, so that masking it changes that
  // line.
  std::string password;
};
void PrintTo(const SecretCase& c, std::ostream* os) { *os << c.name; }

// TestWithParam would bring in a second Test base beside the fixture's, so the parameter comes
// from WithParamInterface.
class SecretsInMilestones : public RunScreenTest,
                            public ::testing::WithParamInterface<SecretCase> {};

// The milestone has to be read from the line before the password is masked. With "Start" as the
// password, "Starting: task a" becomes "********ing: task a", which no longer begins with a
// milestone word.
TEST_P(SecretsInMilestones, AreRecognisedAsTheyCameAndShownMasked) {
  const std::string& password = GetParam().password;
  RunScreen screen(ScreenSize{80, 24});
  ASSERT_TRUE(screen.TakeData(RunData("ondra.log")));
  screen.Bar().SetTotalProgress(10);
  const std::vector<std::string> lines = {"Starting: task a", "Finished: task a", "Failed: task b"};
  std::thread producer;
  tui::Cmd cmd = screen.Attach(Feed(lines, 1, producer), "install_m.json", {password});
  std::size_t taken = 0;
  while (taken < lines.size()) {
    auto msg = cmd();
    const auto* result = tui::MsgAs<resultMsg>(msg);
    ASSERT_NE(result, nullptr);
    taken += result->lines.size();
    cmd = screen.OnLines(*result);
  }
  EXPECT_EQ(screen.Bar().CurrentProgress(), 2);
  const LineLog& entries = screen.Cutdown().Entries();
  ASSERT_EQ(entries.size(), static_cast<std::size_t>(highlightLimit) + 3);
  const std::string_view marks[] = {kStartedMark, kFinishedMark, kFailedMark};
  int masked = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    std::string_view entry = entries[highlightLimit + i];
    EXPECT_TRUE(entry.starts_with(marks[i])) << entry;
    EXPECT_THAT(std::string(entry.substr(marks[i].size())), Not(HasSubstr(password))) << entry;
    masked += entry.find("********") != std::string_view::npos;
  }
  // Guards the test itself: a password found in none of the lines would pass the other checks
  // without anything having been masked.
  EXPECT_GE(masked, 1);
  for (const auto& line : screen.FullLog().Lines()) EXPECT_THAT(line, Not(HasSubstr(password)));
  std::string logFile = ReadFile("ondra.log");
  // Counted before Drain, since a failed run adds its ending sentence to the log as well.
  EXPECT_EQ(std::count(logFile.begin(), logFile.end(), '\n'), 3) << logFile;
  EXPECT_THAT(logFile, Not(HasSubstr(password))) << logFile;
  auto end = Drain(screen, cmd, {80, 24});
  producer.join();
  EXPECT_EQ(end.exitCode, 1);
}

// The passwords cover the start, the inside and the whole of a milestone word. "ed: t" runs from
// the word across the colon into the task, and occurs in both "Finished: task a" and "Failed: task
// b".
INSTANTIATE_TEST_SUITE_P(Passwords, SecretsInMilestones,
                         ::testing::Values(SecretCase{"StartOfStarting", "Start"},
                                           SecretCase{"InsideStarting", "tartin"},
                                           SecretCase{"WholeFinished", "Finished"},
                                           SecretCase{"InsideFinished", "inish"},
                                           SecretCase{"StartOfFailed", "Fail"},
                                           SecretCase{"AcrossTheColon", "ed: t"}),
                         [](const auto& info) { return info.param.name; });

// A terminate signal with a data folder that refuses the record: the
// record, the console password in it, goes where the end of a run would
// have put it, beside the log.
TEST_F(RunScreenTest, TerminateSignalRecordTakesTheFallbackOfTheNormalRecord) {
  Write("data", "a file where the folder should be");
  std::filesystem::create_directories("logs");
  RunScreen screen(ScreenSize{80, 24});
  (void)screen.Init({});
  ASSERT_TRUE(screen.TakeData(RunData("logs/ondra.log")));
  screen.SetDatum("console_password", std::string("S3cret-console"));
  utils::TarrowRun run{std::make_shared<Channel<std::string>>(), std::make_shared<Channel<int>>(1)};
  tui::Cmd cmd = screen.Attach(run, "install_20260122_105231.json", {});
  ASSERT_TRUE(cmd);

  const std::string record = "logs/fail_install_20260122_105231.json";
  ondra::testing::RaiseTerminate();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Read until it opens: under wine a file being renamed into place cannot
  // be opened for that moment.
  while (ReadFile(record).empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::yield();
  }
  ASSERT_TRUE(std::filesystem::exists(record));
  EXPECT_THAT(ReadFile(record), HasSubstr("\"console_password\": \"S3cret-console\""));
  EXPECT_EQ(Permissions(record), 0600u);

  // The run's own end finds the record there and keeps it.
  run.lines->Close();
  // 143 is 128 + 15, the code for a tool ended by SIGTERM.
  run.exitCode->Send(143);
  auto end = Drain(screen, cmd, {80, 24});
  // Asking for the record after the end gives the path already written by the signal, so the run
  // leaves one record and not a second one elsewhere.
  EXPECT_EQ(screen.Record(end).path, std::filesystem::absolute(record).string());
}

// After a resize the bar is as wide as on a screen made at the new size,
// wider or narrower than the first.
struct ResizeCase {
  std::string name;
  ScreenSize first;
  ScreenSize then;
};
void PrintTo(const ResizeCase& c, std::ostream* os) { *os << c.name; }

class BarResizes : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(BarResizes, TheBarTakesTheNewWidth) {
  const ResizeCase& c = GetParam();
  // Once with the default look and once with other margins, so a width worked out from fixed
  // numbers instead of the look would show.
  for (RunLook look : {RunLook{}, RunLook{.barMargin = 36, .runLineColumns = 32}}) {
    RunScreen screen(c.first, look);
    (void)screen.Update(tui::WindowSizeMsg{c.then.width, c.then.height});
    RunScreen fresh(c.then, look);
    EXPECT_EQ(screen.Bar().Width(), fresh.Bar().Width());
    std::string view = screen.View("T", " Installing Kolvex... ", c.then);
    ExpectFits(view, c.then);
    // Comparing the whole frame with that of a screen made at the new size also catches any other
    // part that kept the old width.
    EXPECT_EQ(view, fresh.View("T", " Installing Kolvex... ", c.then));
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, BarResizes,
                         ::testing::Values(ResizeCase{"Wider", {80, 24}, {120, 30}},
                                           ResizeCase{"Narrower", {120, 30}, {80, 24}},
                                           ResizeCase{"MuchWider", {80, 24}, {160, 50}}),
                         [](const auto& info) { return info.param.name; });

// The run's stop: asked first, left alone on "esc", then the tool asked to
// end and, on a second "ctrl+c", ended at once; the failure's log says so.
TEST_F(RunScreenTest, AStopIsAskedThenEndsTheToolAndTheLogSaysHow) {
  const ScreenSize size{80, 24};
  RunLook look;
  look.stopQuestion = "Stop the installation? The hosts may be left part-installed.";
  // Goes into "Stopping the installation..." on the screen and "The installation was stopped on
  // request." in the log.
  look.runNoun = "installation";
  RunScreen screen(size, look);
  ASSERT_TRUE(screen.TakeData(RunData("ondra.log")));
  // Before the run nothing asks.
  EXPECT_FALSE(screen.Update(ondra::testing::Key("ctrl+c")));
  EXPECT_FALSE(screen.AskingToStop());

  // Records the argument of each stop call: false asks the tool to end, true ends it at once. The
  // callback refers to this vector, so it must outlive the run.
  std::vector<bool> stops;
  utils::TarrowRun run{std::make_shared<Channel<std::string>>(8), std::make_shared<Channel<int>>(1),
                       [&stops](bool force) { stops.push_back(force); }};
  tui::Cmd cmd = screen.Attach(run, "install_stop.json", {});
  auto plain = [&] {
    return tui::style::StripAnsi(screen.View("T", " Installing Kolvex... ", size));
  };
  EXPECT_TRUE(plain().ends_with("↑↓: scroll  CTRL+C: stop")) << plain();

  // Either key opens the question, and each round declines it with a different key, "esc" and then
  // "n". No stop call may have been made after both rounds.
  for (const char* ask : {"ctrl+c", "ctrl+e"}) {
    screen.Update(ondra::testing::Key(ask));
    EXPECT_TRUE(screen.AskingToStop()) << ask;
    EXPECT_THAT(plain(), HasSubstr(look.stopQuestion));
    EXPECT_TRUE(plain().ends_with("ENTER/Y: stop  ESC/N: go on")) << plain();
    ExpectFits(screen.View("T", " Installing Kolvex... ", size), size);
    screen.Update(ondra::testing::Key("down"));  // the question waits
    EXPECT_TRUE(screen.AskingToStop());
    // "n" where ESC never arrives.
    screen.Update(ondra::testing::Key(std::string(ask) == "ctrl+c" ? "esc" : "n"));
    EXPECT_FALSE(screen.AskingToStop());
    EXPECT_THAT(plain(), Not(HasSubstr(look.stopQuestion)));
  }
  EXPECT_TRUE(stops.empty());

  screen.Update(ondra::testing::Key("ctrl+c"));
  // Confirming makes the first stop call, with false. From then on "ctrl+c" no longer asks but
  // makes the second call, with true.
  screen.Update(ondra::testing::Key("enter"));
  EXPECT_EQ(stops, std::vector<bool>{false});
  EXPECT_TRUE(screen.Stopping());
  EXPECT_THAT(plain(), HasSubstr("Stopping the installation..."));
  EXPECT_TRUE(plain().ends_with("CTRL+C: end Tarrow at once")) << plain();
  screen.Update(ondra::testing::Key("ctrl+c"));
  EXPECT_EQ(stops, (std::vector<bool>{false, true}));

  run.lines->Send("Finished: task a");
  run.lines->Close();
  run.exitCode->Send(128 + 15);
  auto end = Drain(screen, cmd, size);
  EXPECT_TRUE(end.stopped);
  auto lines = end.fullLog.Lines();
  // The task's own line is at index 0, followed by the sentence about the request and the one
  // about the signal, 143 - 128 = 15.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "The installation was stopped on request.");
  EXPECT_EQ(lines[2], "Tarrow was ended by signal 15 (SIGTERM).");
  EXPECT_THAT(ReadFile("ondra.log"), HasSubstr(" Tarrow was ended by signal 15 (SIGTERM).\n"));
  // Over, the run has nothing left to stop.
  EXPECT_FALSE(screen.Update(ondra::testing::Key("ctrl+c")));
  EXPECT_FALSE(screen.AskingToStop());
}

struct EndingCase {
  std::string name;
  int exitCode;
  std::string line;
};
void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }

class Endings : public ::testing::TestWithParam<EndingCase> {};

TEST_P(Endings, SayHowTheToolEnded) { EXPECT_EQ(EndingLine(GetParam().exitCode), GetParam().line); }

// A code above 128 is read as 128 plus a signal number: 137 gives 9 and 129 gives 1. 255 would
// give 127, which is no signal, so it is reported as a plain status. -1 stands for a tool that
// never ran.
INSTANTIATE_TEST_SUITE_P(
    Codes, Endings,
    ::testing::Values(EndingCase{"NeverStarted", -1, "Tarrow could not be started."},
                      EndingCase{"StatusOne", 1, "Tarrow ended with status 1."},
                      EndingCase{"StatusTwo", 2, "Tarrow ended with status 2."},
                      EndingCase{"Killed", 137, "Tarrow was ended by signal 9 (SIGKILL)."},
                      EndingCase{"Terminated", 143, "Tarrow was ended by signal 15 (SIGTERM)."},
                      EndingCase{"HungUp", 129, "Tarrow was ended by signal 1 (SIGHUP)."},
                      EndingCase{"BeyondSignals", 255, "Tarrow ended with status 255."}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace ondra::wizard::runkit
