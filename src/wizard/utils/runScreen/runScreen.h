#pragma once

// The machinery every run screen shares (installation, upgrade, conversion,
// tool installation): it starts the tool, takes its output one message at a
// time, keeps the full and the cut-down log, appends each line to the
// wizard log, moves the progress bar on milestones, keeps the signal task
// fed, and draws the spinner, the bar and the log. A run screen keeps one
// RunScreen and adds only what is its own: its texts, the plan's arguments
// and the outcome screens it opens.
//
// A screen's life: Init (signals, data request) → TakeData on the first
// ReceiveDataMsg → Start → OnLines for each resultMsg → Finish on the
// channelClosedMsg. Every other message goes to Update.

#include <any>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "tui/tea.h"
#include "tui/widgets/spinner.h"
#include "utils/exec_tarrow_command.h"
#include "wizard/common/data_store.h"
#include "wizard/common/progressBar.h"
#include "wizard/components/kx/utils/params.h"
#include "wizard/utils/layout.h"
#include "wizard/utils/runScreen/logView.h"
#include "wizard/utils/runScreen/runLog.h"
#include "wizard/utils/runScreen/runSignals.h"

namespace ondra::wizard::runkit {

// Lines of output, in order. Each is handled exactly as if it had come
// alone; a message takes every line that is already waiting (up to a
// limit), so a fast plan costs one message per burst, not per line.
struct resultMsg {
  std::uint64_t run = 0;
  std::vector<std::string> lines;
};

// The tool's output has ended; its exit code is on its way.
struct channelClosedMsg {
  std::uint64_t run = 0;
};

// At a microsecond or two a line, a full message keeps the screen from keys
// for a few milliseconds at most.
inline constexpr std::size_t kLinesPerMessage = 512;
// How long a wait takes to gather the rest of a burst.
inline constexpr std::chrono::milliseconds kGatherTime{2};
// Lines the runner holds for the screen (ExecTarrowCommand's lineBuffer):
// the tool prints on while the screen draws. Lines are at most 64 KiB, so
// this holds at most 64 MiB, and a few hundred KiB of an ordinary plan.
inline constexpr std::size_t kLineBuffer = 1024;
inline constexpr std::size_t kBytesPerMessage = 1 << 20;

// The error state's texts, the same on every run screen.
inline constexpr std::string_view kErrorHeading = "💔 Something went wrong!\n\n";
inline constexpr std::string_view kErrorLogHint =
    "Please check the full logs here {} for more information.";
inline constexpr std::string_view kErrorHelp = "CTRL+E: exit";
inline constexpr std::string_view kRunHelp = "↑↓: scroll";

// A run screen's title shows this step of this total.
inline constexpr int kTitleStep = 98;
inline constexpr int kTitleTotal = 100;

// The spinner of the run screens: four frames at seven a second.
tui::widgets::SpinnerFrames RunSpinner();

// PlanArguments: "plan", "run", the plan and its own arguments; then
// "--user" and the user when there is one; then "--password" and the
// password when there is one, else "--private-key" and the key path when
// there is one. Empty texts count as none.
std::vector<std::string> PlanArguments(std::string_view plan, std::vector<std::string> own,
                                       const std::string& user, const std::string& password,
                                       const std::string& keyPath);

// WaitForLine receives from the output-line channel: the lines waiting
// (resultMsg) or the end (channelClosedMsg). One is outstanding at a time.
tui::Cmd WaitForLine(std::shared_ptr<Channel<std::string>> lines, std::uint64_t run);

// AppendPlanLog appends text (plan log lines, utils::AppendPlanLogLine) to
// the log file at path, opening and closing it once for them all. No path:
// nothing is written. A log that cannot be opened, written or closed ends
// the process.
void AppendPlanLog(const std::string& path, std::string_view text);

// Where a run's parameters were recorded: the absolute path of the file
// (empty when none could be written), and, when the record could not go to
// its place under "data/", why not. The problem never quotes the
// parameters.
struct RunRecord {
  std::string path;
  std::string problem;
};

// SaveRunRecord writes the parameter map of data to RunRecordPath(outcome,
// runFileName). When that fails (a "data" that is a file, a folder without
// write permission), the same file name is tried in the log file's folder,
// then in the user's home folder, so the run's parameters (for a successful
// installation, the console's first password) are never lost with it.
RunRecord SaveRunRecord(const DataStore& data, params::RunOutcome outcome,
                        const std::string& runFileName, const std::string& logFilePath);

// The record could not be written in the data folder: where it went, or
// that it went nowhere.
inline constexpr std::string_view kRecordMoved =
    "The parameters file could not be saved in the data folder ({}). It was saved here "
    "instead: {}";
inline constexpr std::string_view kRecordLost =
    "The parameters file could not be saved ({}), neither in the data folder nor in the log "
    "file's folder or your home folder.";

// RecordProblemLine tells, in the error style, where the record went when
// the data folder refused it; empty when there was no problem.
std::string RecordProblemLine(const std::string& problem, const std::string& path);

// What a finished run leaves for its outcome screen.
struct RunEnd {
  int exitCode = -1;
  LineLog fullLog;  // shared with the screen, not copied
};

// What sets one run screen apart from another.
struct RunLook {
  // Which lines are milestones, and which of them move the bar.
  MilestoneRules milestones = PlanMilestones();
  // The bar is made as wide as the terminal less this many columns...
  int barMargin = 40;
  // ...and the run line keeps this many columns for the spinner, the
  // headline and the gaps beside the bar.
  int runLineColumns = 38;
  // The title shows the workflow's step from the data; otherwise step 98
  // of 100.
  bool stepsFromData = false;
  std::string_view errorHelp = kErrorHelp;
  // A terminate or hang-up signal during the run leaves a failed record.
  bool recordsOnSignal = true;
};

class RunScreen {
 public:
  // Viewport, bar and its largest width from the screen's size at making.
  explicit RunScreen(ScreenSize size = CurrentScreenSize(), RunLook look = {});

  // Starts the signal task (once per screen value, however often Init
  // runs) and asks for keys unless data has arrived already: clear the
  // screen, the spinner's first tick, the data request.
  tui::Cmd Init(std::vector<std::string> keys);

  // TakeData keeps the first data received: the screen's copy, the step
  // numbers ("currentStep", "totalSteps", whole numbers in any stored
  // form) and the log file named by "config" → "OndraLog". False for any
  // later data, which must then start nothing.
  bool TakeData(const DataStore& values);
  // Sets one entry of the screen's copy (the console password, an
  // upgrade's "version"); the signal task sees it at once.
  void SetDatum(const std::string& key, std::any value);
  const DataStore& Data() const { return *data_; }
  // A text entry of the data; empty when absent or not text.
  std::string DataText(const std::string& key) const;

  // Start runs the tool with args (a second call, or one before any data,
  // does nothing and gives no command). runFileName names the record the
  // run will leave. secrets are masked in every line kept or written.
  // Gives the wait-for-line command, or none in the error state.
  tui::Cmd Start(std::vector<std::string> args, std::string runFileName,
                 std::vector<std::string> secrets);

  // Attach is Start for a run already going (a runner of the screen's own,
  // a test's channels): the same guards, no tool started here.
  tui::Cmd Attach(utils::TarrowRun run, std::string runFileName, std::vector<std::string> secrets);

  // Handles one resultMsg of this run; none for another run's.
  tui::Cmd OnLines(const resultMsg& msg);
  // Ends the run on its channelClosedMsg: stops the signal task, waits for
  // the exit code, hands out the full log and clears both logs. Nothing for
  // another run's message.
  std::optional<RunEnd> Finish(const channelClosedMsg& msg);

  // Keys (scrolling; "ctrl+e" opens the exit warning in the error state),
  // window sizes, the spinner's ticks and the bar's frames.
  tui::Cmd Update(const tui::Msg& msg);

  // The screen: title at step 98 of 100, spinner, headline and bar (or the
  // error), the cut-down log, and the help line.
  std::string View(std::string_view title, std::string_view headline) const;
  std::string View(std::string_view title, std::string_view headline, ScreenSize size) const;

  // The pieces of View, for a screen that lays itself out: the title (at
  // the look's step), the spinner's frame, the error state's text, and the
  // bordered cut-down log with its scroll bar.
  std::string Title(std::string_view title, ScreenSize size) const;
  std::string SpinnerFrame() const { return spinner_.View(); }
  std::string ErrorBody() const { return errorBody(); }
  std::string LogBox(ScreenSize size) const;

  bool HasData() const { return hasData_; }
  bool Started() const { return started_; }
  bool InErrorState() const { return startError_.has_value(); }
  const std::string& RunFileName() const { return runFileName_; }
  const std::string& LogFilePath() const { return logFilePath_; }
  const CutdownLog& Cutdown() const { return cutdown_; }
  const LineLog& FullLog() const { return fullLog_; }
  ProgressBar& Bar() { return bar_; }
  const ProgressBar& Bar() const { return bar_; }
  int StepNumber = 0;
  int TotalSteps = 0;

 private:
  std::string errorBody() const;
  // The part of Start and Attach before the run exists; false when the run
  // must not start.
  bool prepare(std::string runFileName, std::vector<std::string> secrets);
  tui::Cmd follow(utils::TarrowRun run);

  RunLook look_;
  tui::widgets::Spinner spinner_;
  ProgressBar bar_;
  CutdownLog cutdown_;
  LineLog fullLog_;
  LogView view_;
  std::shared_ptr<const DataStore> data_ = std::make_shared<const DataStore>();
  std::shared_ptr<RunSignals> signals_;
  utils::TarrowRun run_;
  std::uint64_t runId_ = 0;
  std::optional<Error> startError_;
  std::vector<std::string> secrets_;
  std::string logFileName_;
  std::string logFilePath_;
  std::string runFileName_;
  bool hasData_ = false;
  bool started_ = false;
  bool finished_ = false;
};

}  // namespace ondra::wizard::runkit
