/*
 * Drives the screen by messages: Update works on a copy of the model, and the command it returns
 * brings the next message. Waits yield fractions until the download's channel closes; a last
 * fraction of kInstallFinished then starts the installation on new channels, and their closing
 * leads to the check of the tool. Task messages carry a run number, and those of another run are
 * dropped. A handler that used up a wait must ask for the next one, or the task stays blocked on
 * its send; leaving early drains the channels instead.
 */
#include "wizard/components/kx/screens/installTarrowProgress/installTarrowProgress.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>

#include <fmt/format.h>

#include "platform/clock.h"
#include "tui/command_context.h"
#include "tui/style/style.h"
#include "tui/widgets/progress.h"
#include "utils/log.h"
#include "wizard/common/data_numbers.h"
#include "wizard/common/getTarrow.h"
#include "wizard/common/messages.h"
#include "wizard/components/kx/screens/installTarrow/texts.h"
#include "wizard/components/kx/screens/installTarrowFailed/installTarrowFailed.h"
#include "wizard/components/kx/screens/installTarrowProgress/installLog.h"
#include "wizard/components/kx/screens/installTarrowProgress/texts.h"
#include "wizard/components/kx/toggleControls/keyBindings.h"
#include "wizard/utils/runScreen/runLog.h"

namespace ondra::wizard::screens::installTarrowProgress {

namespace {

// The log starts with this many empty slots; only the first shows.
constexpr int kEmptySlots = 15;
constexpr int kViewportMarginColumns = 3;
constexpr int kViewportMarginRows = 12;
constexpr int kBarMarginColumns = 2;
constexpr int kBarPadding = 2;
// The columns ProgressBar's own resize keeps free beside its padding.
constexpr int kBarFrame = 4;
constexpr const char* kEmptySlotColour = "241";

// Numbers start at 1, so a run_ of 0 means the tasks were not started. The counter is shared by
// all models, which keeps two screens from taking each other's messages.
std::uint64_t NextRun() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

// substr stops at the end of the text, so a text shorter than the prefix simply does not match.
bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

std::string AbsolutePath(const std::string& name) {
  std::error_code error;
  auto absolute = std::filesystem::absolute(name, error);
  if (error) {
    log::Debug("error finding the absolute path of {}: {}", name, error.message());
    return name;
  }
  return absolute.string();
}

// Yields an empty message when the sleep is cut short, so nothing is added to the log while the
// program ends.
tui::Cmd Later(std::chrono::milliseconds pace, tui::Msg msg) {
  return [pace, msg = std::move(msg)]() -> tui::Msg {
    if (!tui::detail::SleepInCommand(pace)) return {};
    return msg;
  };
}

}  // namespace

Tasks Tasks::Real() {
  // The tasks have overloads that also take where they run; these are the
  // wizard's.
  return {[](Fractions fractions) { getTarrow::StartTarrowDownload(std::move(fractions)); },
          [](Fractions fractions, Output output) {
            getTarrow::StartInstallTarrow(std::move(fractions), std::move(output));
          },
          installTarrow::CheckInstalledTarrow};
}

// The initialisers lean on the order of the declarations: headerPath reads path, not the
// moved-from mode, and logFilePath reads logFileName. Moving those members in the class would read
// them before they are made.
Model::Model(std::string mode, Tasks tasks, Timing timing, ScreenSize size)
    : path(std::move(mode)),
      headerPath(toggleControls::HeaderWord(path)),
      bar(size.width - kBarMarginColumns, size.width - kBarMarginColumns, kBarPadding),
      fullLog(kEmptySlots),
      logFileName(
          fmt::format(fmt::runtime(kLogFileName), FileStamp(std::chrono::system_clock::now()))),
      logFilePath(AbsolutePath(logFileName)),
      tasks_(std::move(tasks)),
      timing_(timing) {
  // The size is set first because the rows are wrapped at the content width that follows from it.
  viewport.Resize(size.width - kViewportMarginColumns, size.height - kViewportMarginRows);
  viewport.Follow(rows(viewport.ContentWidth()).size());
}

Model NewModel(const std::string& path, Tasks tasks, Timing timing) {
  return Model(path, std::move(tasks), timing, CurrentScreenSize());
}

tui::Cmd Model::Init() {
  tui::Cmd data = GetDataCmd({"totalSteps", "currentStep"});
  // Init runs again when the screen is shown again; the tasks start once.
  if (run_ != 0) return data;
  // Set before the command is built, since wait copies the run number and the channels as they are
  // at that moment.
  run_ = NextRun();
  fractions_ = std::make_shared<Channel<double>>();
  // The task is started and first listened to in one command. The start function must therefore
  // return without waiting for a receiver: nobody takes a fraction until wait runs.
  tui::Cmd download = [start = tasks_.startDownload, fractions = fractions_,
                       wait = wait(false)]() -> tui::Msg {
    start(fractions);
    return wait();
  };
  return tui::Batch({std::move(data), std::move(download)});
}

// The phase, channels and run are fixed when this is called, not when the command runs, so changes
// to them must come first.
tui::Cmd Model::wait(bool preferText) const {
  return WaitForTask(fractions_, output_, downloading ? Phase::Downloading : Phase::Installing,
                     preferText, timing_, run_);
}

// Nothing is left to take once both channels are closed, and there are no channels before Init.
// During the download output_ is still null, which Drain accepts.
tui::Cmd Model::drain() const {
  if (installDone || !fractions_) return {};
  return Drain(fractions_, output_, timing_);
}

tui::Cmd Model::check(bool onEnter) const {
  return [check = tasks_.checkTarrow, run = run_, onEnter] {
    return tui::Msg(tarrowCheckedMsg{run, check(), onEnter});
  };
}

// The download's channel is closed by now, so the installation gets a new one. No wait is started
// here: the kInstalling line comes after the pace with resume set, and onLine then asks for the
// first wait.
tui::Cmd Model::startInstall() {
  downloading = false;
  fractions_ = std::make_shared<Channel<double>>();
  output_ = std::make_shared<Channel<std::string>>();
  return [start = tasks_.startInstall, fractions = fractions_, output = output_,
          first = Later(timing_.pace, lineMsg{run_, kInstalling, true})]() -> tui::Msg {
    start(fractions, output);
    return first();
  };
}

// The problem of a failed download goes in before the general line, both on the screen and in the
// file, where the two are appended as one text.
tui::UpdateResult Model::failed(const std::string& line, bool lineWritten) {
  std::string unwritten;
  if (line == kDownloadFailed) {
    const std::string problem = getTarrow::LastDownloadProblem();
    if (!problem.empty()) {
      fullLog.push_back(problem);
      unwritten = problem + "\n";
    }
  }
  fullLog.push_back(line);
  // The failure screen names the log file only when the file holds the
  // failure: a failed download has written nothing to it yet.
  std::string shownLogPath = logFilePath;
  // A returned reason means that the append failed, so the path is cleared and the failure screen
  // names no file.
  if (!lineWritten && AppendToLogFile(logFilePath, unwritten + line)) shownLogPath.clear();
  tui::Model screen = installTarrowFailed::NewModel(FailureLines(fullLog), shownLogPath, path);
  // Taken before the screen is moved into the result. The drain goes along because the task may
  // still be sending after this screen is gone.
  tui::Cmd init = screen.Init();
  return {std::move(screen), tui::Batch({std::move(init), drain()})};
}

// The file is written before anything else, so a failure reported by the task is already in it
// when failed is called with true. If the write fails, the text is kept for the failure screen and
// the write problem becomes the reason.
tui::UpdateResult Model::onLine(const lineMsg& line) {
  if (auto problem = AppendToLogFile(logFilePath, line.text)) {
    fullLog.push_back(line.text);
    return failed(fmt::format(fmt::runtime(kLogFileFailed), logFilePath, *problem), false);
  }
  // Checked before the line joins fullLog: failed adds it itself, and it would otherwise show
  // twice.
  for (const char* prefix : kFailurePrefixes) {
    if (StartsWith(line.text, prefix)) return failed(line.text, true);
  }
  fullLog.push_back(line.text);
  if (StartsWith(line.text, getTarrow::kManualInstallNotice)) manualInstall = true;
  // Only a line with resume set used up a wait. Asking for one after a line of the screen's own
  // would leave two waits taking from the same channels.
  if (!line.resume || installDone) return {*this, {}};
  return {*this, wait(false)};
}

// An unsupported or absent tool ends in one of two ways. After "enter", or when a manual step was
// announced, the screen stays and asks the user to finish. Otherwise kNotDetected is sent as a
// line; its start is one of kFailurePrefixes, so onLine turns it into the failure screen.
tui::UpdateResult Model::onChecked(const tarrowCheckedMsg& checked) {
  checking = false;
  if (checked.onEnter) {
    log::Debug("Tarrow installed: {}", checked.found.supported);
    log::Debug("Tarrow version: {}", checked.found.version);
  }
  if (checked.found.supported) {
    // Commands first: they change the screen that is then handed back.
    tui::Cmd moves = tui::Batch({bar.SetPercent(1.0), NextScreenCmd(), drain()});
    return {*this, std::move(moves)};
  }
  if (checked.onEnter || manualInstall) {
    return {*this, Later(timing_.pace, lineMsg{run_, kFinishByHand, false})};
  }
  return {*this, Later(std::chrono::milliseconds(0), lineMsg{run_, kNotDetected, false})};
}

tui::UpdateResult Model::onClosed(const closedMsg& closed) {
  if (closed.word == kInstallComplete) {
    installDone = true;
    checking = true;
    return {*this, check(false)};
  }
  // A download task closes only after its last word: 1.0 for a package
  // downloaded whole. Anything else, and there is nothing to install.
  if (lastFraction_ != getTarrow::kInstallFinished) return failed(kDownloadFailed, false);
  // Both calls change the model, so they run before *this is copied into the result; inside the
  // braces the copy would be made first and miss the changes.
  tui::Cmd reset = bar.SetPercent(0);
  tui::Cmd install = startInstall();
  return {*this, tui::Batch({std::move(reset), std::move(install)})};
}

// Silence fails a download but not an installation. The first silent stretch adds a note, and
// onLine starts the next wait; later stretches only wait again. The minutes are cut to whole ones,
// so 90 seconds would show as 1.
tui::UpdateResult Model::onQuiet() {
  if (downloading) {
    log::Debug("no word from the Tarrow download for {} ms", timing_.downloadSilence.count());
    return failed(kDownloadFailed, false);
  }
  if (quietNoted_) return {*this, wait(false)};
  quietNoted_ = true;
  const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(timing_.installSilence);
  return onLine(lineMsg{run_, fmt::format(fmt::runtime(kQuiet), minutes.count()), true});
}

tui::UpdateResult Model::onKey(const tui::KeyMsg& key) {
  if (key.key == "enter") {
    // Nothing can be installed yet during the download, and a second "enter" must not start
    // another check while one is out. During the installation the key works even though the task
    // is still running.
    if (downloading || checking) return {*this, {}};
    checking = true;
    return {*this, check(true)};
  }
  viewport.Scroll(key, rows(viewport.ContentWidth()).size());
  return {*this, {}};
}

tui::UpdateResult Model::Update(const tui::Msg& msg) const {
  Model next = *this;
  if (const auto* received = tui::MsgAs<ReceiveDataMsg>(msg)) {
    if (auto step = DataInt(received->Values, "currentStep")) next.StepNumber = *step;
    if (auto total = DataInt(received->Values, "totalSteps")) next.TotalSteps = *total;
    return {next, {}};
  }
  if (const auto* fraction = tui::MsgAs<fractionMsg>(msg)) {
    if (fraction->run != run_) return {next, {}};
    // Kept for onClosed, which judges by the last fraction whether the download was whole.
    next.lastFraction_ = fraction->fraction;
    tui::Cmd move = next.bar.SetPercent(fraction->fraction);
    // While installing, a fraction is followed by a wait that looks for text first, and a line by
    // one that looks for a fraction first. Neither channel can then hold up the other by always
    // being ready.
    return {next, tui::Batch({std::move(move), next.wait(!next.downloading)})};
  }
  if (const auto* line = tui::MsgAs<lineMsg>(msg)) {
    if (line->run != run_) return {next, {}};
    return next.onLine(*line);
  }
  if (const auto* closed = tui::MsgAs<closedMsg>(msg)) {
    if (closed->run != run_) return {next, {}};
    return next.onClosed(*closed);
  }
  if (const auto* failure = tui::MsgAs<downloadFailedMsg>(msg)) {
    if (failure->run != run_) return {next, {}};
    return next.failed(kDownloadFailed, false);
  }
  if (const auto* quiet = tui::MsgAs<quietMsg>(msg)) {
    if (quiet->run != run_) return {next, {}};
    return next.onQuiet();
  }
  if (const auto* checked = tui::MsgAs<tarrowCheckedMsg>(msg)) {
    if (checked->run != run_) return {next, {}};
    return next.onChecked(*checked);
  }
  if (const auto* key = tui::MsgAs<tui::KeyMsg>(msg)) return next.onKey(*key);
  if (const auto* size = tui::MsgAs<tui::WindowSizeMsg>(msg)) {
    next.bar.OnTerminalResize(*size);
    next.viewport.Resize(size->width - kViewportMarginColumns, size->height - kViewportMarginRows);
    return {next, tui::ClearScreen()};
  }
  if (tui::MsgAs<tui::widgets::ProgressFrameMsg>(msg)) {
    auto [bar, cmd] = next.bar.FrameUpdate(msg);
    next.bar = std::move(bar);
    return {next, cmd};
  }
  return {next, {}};
}

// Wrapped afresh from fullLog on each call, so the row count belongs to the width given. Scrolling
// and drawing must use the same content width.
std::vector<std::string> Model::rows(int width) const {
  return WindowRows(downloading ? std::string(kDownloading) + kPleaseWait : kFinishInstalling,
                    fullLog, width);
}

std::string Model::View() const { return View(CurrentScreenSize()); }

std::string Model::View(ScreenSize size) const {
  // A bar made for a wider terminal than this frame's is drawn narrower.
  ProgressBar shownBar = bar;
  if (shownBar.Width() > size.width - kBarMarginColumns) {
    // The resize takes the padding and frame off again, so they are added first. At a width of 80
    // it is given 86, and 86 - 4 - 4 leaves the 78 columns wanted.
    shownBar.OnTerminalResize(
        {size.width - kBarMarginColumns + 2 * kBarPadding + kBarFrame, size.height});
  }
  std::string body =
      std::string(downloading ? kDownloading : kInstalling) + "\n\n" + shownBar.View() + "\n\n";
  // A copy is resized, so drawing at another size leaves the model's scroll state alone.
  runkit::LogView view = viewport;
  view.Resize(size.width - kViewportMarginColumns, size.height - kViewportMarginRows);
  // Negative widths are raised to 0, because as a string length they would turn into a huge count.
  const std::string emptySlot = tui::style::Style()
                                    .Foreground(tui::style::Color(kEmptySlotColour))
                                    .Render(std::string(std::max(0, view.ContentWidth()), ' '));
  body += view.View(runkit::LineLog(rows(view.ContentWidth())), [&](std::string_view row) {
    return row.empty() ? emptySlot : std::string(row);
  });
  body += "\n";
  return PrintWithLayout(
      GetTitle(headerPath + installTarrow::kTitle, StepNumber, TotalSteps, size.width), body, kHelp,
      size);
}

}  // namespace ondra::wizard::screens::installTarrowProgress
