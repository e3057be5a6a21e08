#pragma once

// The machinery every run screen shares (installation, upgrade, conversion,
// discovery): it starts the tool, takes its output one message at a time,
// keeps the full and the cut-down log, appends each line to the wizard log,
// moves the progress bar on milestones, keeps the signal task fed, lets the
// user stop the run (ctrl+c, then a confirmation), and draws the spinner,
// the bar and the log. A run page is a RunPageModel (runPage.h) over one
// RunScreen, configured by its RunLook; it adds only what is its own: how
// its plan starts and the outcome screens it opens.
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
#include "wizard/utils/runScreen/runRecord.h"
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
// Added to the help line while a run goes on.
inline constexpr std::string_view kStopKey = "  CTRL+C: stop";
// The help line while the stop question is asked, and while the tool is
// asked to end.
// Every key named: ESC never arrives through some terminals and multiplexers
// (wine's console among them).
inline constexpr std::string_view kConfirmHelp = "ENTER/Y: stop  ESC/N: go on";
inline constexpr std::string_view kStoppingHelp = "↑↓: scroll  CTRL+C: end Tarrow at once";
// Beside the spinner while the tool is asked to end ("{}": the run's noun).
inline constexpr std::string_view kStopping = " Stopping the {}... ";

// The last lines of a failed run's log, as its failure page shows it: the
// user's stop ("{}": the run's noun), then how the tool ended.
inline constexpr std::string_view kStoppedLine = "The {} was stopped on request.";

// EndingLine tells how the tool ended from its exit code, in the words of
// the plain commands (utils::ToolEnding) as a sentence: the signal that
// ended it, the status it gave, or that it never started.
std::string EndingLine(int exitCode);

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

// What a finished run leaves for its outcome screen.
// A failed run's full log ends with how the tool ended (and, when the user
// stopped it, with that first), so its failure page says so.
struct RunEnd {
  int exitCode = -1;
  LineLog fullLog;  // shared with the screen, not copied
  bool stopped = false;
};

// What sets one run screen apart from another.
struct RunLook {
  // The page's title, and the headline beside the spinner.
  std::string_view title;
  std::string_view headline;
  // The keys the page asks for; with onlyAskedKeys, nothing else of a data
  // reply becomes the page's data (the record and the plan's parameters are
  // made from it).
  std::vector<std::string> (*keys)() = nullptr;
  bool onlyAskedKeys = false;
  // What the page asks before it stops a run ("Stop the installation? …"),
  // and the run's noun in the texts around a stop ("installation").
  std::string_view stopQuestion;
  std::string_view runNoun;
  // Which lines are milestones, and which of them move the bar.
  MilestoneRules milestones = PlanMilestones();
  // The bar's total: a plan of a fixed length counts this many steps; 0
  // estimates the total from the run's parameters as it starts.
  int barSteps = 0;
  // The bar is made as wide as the terminal less this many columns...
  int barMargin = 40;
  // ...and the run line keeps this many columns for the spinner, the
  // headline and the gaps beside the bar.
  int runLineColumns = 38;
  // The title shows the workflow's step from the data; otherwise step 98
  // of 100.
  bool stepsFromData = false;
  std::string_view runHelp = kRunHelp;
  std::string_view errorHelp = kErrorHelp;
  // A terminate, hang-up or interrupt signal during the run leaves a failed record.
  bool recordsOnSignal = true;
  // A new terminal size clears the screen (otherwise the next frame draws
  // over the last).
  bool clearOnResize = true;
};

// What a message came to for the page over the run (RunScreen::Handle).
enum class RunEvent {
  None,
  DataTaken,  // the first data is in: the page adds its own and starts
  StartDue,   // the page's start message: the plan is to start now
  Ended,      // the run has ended: the page opens its outcome
};
struct RunStep {
  RunEvent event = RunEvent::None;
  tui::Cmd cmd;
  std::optional<RunEnd> end;  // with Ended
};

class RunScreen {
 public:
  // Viewport, bar and its largest width from the screen's size at making.
  explicit RunScreen(ScreenSize size = CurrentScreenSize(), RunLook look = {});

  // Starts the signal task (once per screen value, however often Init
  // runs) and asks for keys unless data has arrived already: clear the
  // screen, the spinner's first tick, the data request. Without keys, the
  // look's.
  tui::Cmd Init();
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

  // ParamsText is the parameter map of the data as the plans take it (one
  // line of JSON, the record-only keys left out); empty when a text in it
  // cannot be encoded.
  std::string ParamsText() const;
  // StartPlan runs "plan run <plan> <own…>" logged in as the data says
  // ("sshUser", "sshPassword", else "sshKeyPath"), its record named after
  // runName and the time now. The bar's total is the look's, or estimated
  // from the data's parameters. The SSH and the console password of the
  // data are masked in every line kept or written.
  tui::Cmd StartPlan(std::string_view plan, std::vector<std::string> own, std::string_view runName);

  // Start runs the tool with args (a second call, or one before any data,
  // does nothing and gives no command). runFileName names the record the
  // run will leave. secrets are masked in every line kept or written.
  // Gives the wait-for-line command, or none in the error state.
  tui::Cmd Start(std::vector<std::string> args, std::string runFileName,
                 std::vector<std::string> secrets);

  // Attach is Start for a run already going (a runner of the screen's own,
  // a test's channels): the same guards, no tool started here.
  tui::Cmd Attach(utils::TarrowRun run, std::string runFileName, std::vector<std::string> secrets);

  // Handles one resultMsg of this run; none for another run's. A line is
  // recognised as it came and kept, shown and written with its secrets
  // masked.
  tui::Cmd OnLines(const resultMsg& msg);
  // Ends the run on its channelClosedMsg: stops the signal task, waits for
  // the exit code, hands out the full log (ended as RunEnd says when the
  // run failed) and clears both logs. Nothing for another run's message.
  std::optional<RunEnd> Finish(const channelClosedMsg& msg);

  // Record writes the ended run's record (SaveRunRecord) as a success for
  // the exit code 0, else as a failure.
  RunRecord Record(const RunEnd& end) const;

  // Keys, window sizes, the spinner's ticks and the bar's frames. While a
  // run goes on, "ctrl+c" (or "ctrl+e") asks whether to stop it; "enter"
  // (or "y") then asks the tool to end, "esc" (or "n") goes on. While the
  // tool is asked to end, "ctrl+c" ends it at once. In the error state
  // "ctrl+e" opens the exit warning. Other keys scroll the log.
  tui::Cmd Update(const tui::Msg& msg);
  // Handle is the whole of a run page's update but for its own steps: the
  // data reply (DataTaken once), the page's start message (isStart;
  // StartDue when the run may start), the run's lines and its end (Ended),
  // and Update for the rest.
  RunStep Handle(const tui::Msg& msg, bool isStart);

  // The screen: title (at the look's step), spinner, headline and bar (or
  // the error, or the stop question), the cut-down log, and the help line.
  std::string View() const;
  std::string View(ScreenSize size) const;
  std::string View(std::string_view title, std::string_view headline, ScreenSize size) const;

  // The pieces of View, for a screen that lays itself out: the title (at
  // the look's step), the spinner's frame, the error state's text, the
  // bordered cut-down log with its scroll bar, what stands in for the
  // headline while a stop is asked or under way (empty otherwise), and the
  // help line.
  std::string Title(std::string_view title, ScreenSize size) const;
  std::string SpinnerFrame() const { return spinner_.View(); }
  std::string ErrorBody() const { return errorBody(); }
  std::string LogBox(ScreenSize size) const;
  std::string StopNotice() const;
  std::string Help() const;

  bool HasData() const { return hasData_; }
  bool Started() const { return started_; }
  bool Running() const { return started_ && !finished_ && !InErrorState(); }
  bool InErrorState() const { return startError_.has_value(); }
  bool AskingToStop() const { return asking_; }
  bool Stopping() const { return stopping_; }
  const RunLook& Look() const { return look_; }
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
  // A key while the run goes on; false when it is not the stop's.
  bool stopKey(const tui::KeyMsg& key);
  void resize(ScreenSize size);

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
  bool asking_ = false;
  bool stopping_ = false;
};

}  // namespace ondra::wizard::runkit
