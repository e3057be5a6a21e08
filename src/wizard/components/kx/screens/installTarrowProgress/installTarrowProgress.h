#pragma once

// The Tarrow download and installation, with a bar and the installation's
// output: the download task first, then the installation task, then a
// check that the tool is there. A supported tool moves on to the next
// screen; a failure ends on the failure screen. When the installation has
// to be finished by hand (a command to run in another terminal), the screen
// waits for "enter" and checks again.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tui/tea.h"
#include "wizard/common/progressBar.h"
#include "wizard/components/kx/screens/installTarrow/tarrowCheck.h"
#include "wizard/components/kx/screens/installTarrowProgress/taskWait.h"
#include "wizard/utils/layout.h"
#include "wizard/utils/runScreen/logView.h"

namespace ondra::wizard::screens::installTarrowProgress {

// The workflows name this screen's step, so that the failure screen's retry
// can show it afresh: a new screen starts a new download.
inline constexpr const char* kStepName = "installTarrowProgress";

// The work the screen drives: the real tasks and check unless a test gives
// its own.
struct Tasks {
  std::function<void(Fractions)> startDownload;
  std::function<void(Fractions, Output)> startInstall;
  installTarrow::VersionCheck checkTarrow;

  static Tasks Real();
};

// The answer of a check of the tool: after the installation, or on "enter".
struct tarrowCheckedMsg {
  std::uint64_t run = 0;
  installTarrow::TarrowFound found;
  bool onEnter = false;
};

class Model {
 public:
  // path: "install" or "upgrade". The log file is named after the time of
  // making.
  Model(std::string path, Tasks tasks, Timing timing, ScreenSize size);

  // Asks for the step numbers and, on the first call only, starts the
  // download.
  tui::Cmd Init();
  tui::UpdateResult Update(const tui::Msg& msg) const;
  std::string View() const;
  std::string View(ScreenSize size) const;

  std::string path;
  std::string headerPath;
  int StepNumber = 0;
  int TotalSteps = 0;
  ProgressBar bar;
  // Every text shown, after kEmptySlots empty ones.
  std::vector<std::string> fullLog;
  runkit::LogView viewport;
  std::string logFileName;
  std::string logFilePath;  // absolute; the name alone when that failed
  bool downloading = true;
  // A text asked the user to finish the installation by hand.
  bool manualInstall = false;
  // Both channels are closed: nothing more will come.
  bool installDone = false;
  bool checking = false;

 private:
  tui::Cmd wait(bool preferText) const;
  tui::Cmd drain() const;
  tui::Cmd check(bool onEnter) const;
  tui::UpdateResult onLine(const lineMsg& line);
  tui::UpdateResult onChecked(const tarrowCheckedMsg& checked);
  tui::UpdateResult onClosed(const closedMsg& closed);
  tui::UpdateResult onQuiet();
  tui::UpdateResult onKey(const tui::KeyMsg& key);
  tui::Cmd startInstall();
  // Ends on the failure screen with line as the reason; lineWritten tells
  // whether the log file holds it already.
  tui::UpdateResult failed(const std::string& line, bool lineWritten);
  std::vector<std::string> rows(int width) const;

  Tasks tasks_;
  Timing timing_;
  Fractions fractions_;
  Output output_;
  std::uint64_t run_ = 0;
  double lastFraction_ = 0;
  bool quietNoted_ = false;
};

Model NewModel(const std::string& path, Tasks tasks = Tasks::Real(), Timing timing = {});

}  // namespace ondra::wizard::screens::installTarrowProgress
