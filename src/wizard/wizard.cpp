#include "wizard/wizard.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "tui/program.h"
#include "utils/exec_tarrow_command.h"
#include "utils/log.h"
#include "wizard/components/kx/screens/exitWarning/exitWarning.h"
#include "wizard/components/kx/screens/installationType/installationType.h"
#include "wizard/components/kx/screens/loadSession/loadSession.h"
#include "wizard/components/kx/utils/password_crypto.h"
#include "wizard/components/kx/utils/session.h"
#include "wizard/components/kx/utils/wizard_log.h"
#include "wizard/components/kx/workflows/workflows.h"
#include "wizard/mainModel.h"
#include "wizard/mainModelSizeWatcher.h"
#include "wizard/utils/terminal_size.h"

namespace ondra::wizard {

namespace {

// The running program, for the terminal-size watcher. Only set while Run is
// in progress.
std::atomic<tui::Program*> runningProgram{nullptr};

// The wizard log that the main model's data store names ("config", entry
// "OndraLog"), for the session loader's warnings. The loader runs inside a
// screen's Update, where the data store is out of reach; the message filter,
// which sees the root model before each message, keeps this in step with
// it. Loading a session replaces "config", and from then on the warnings go
// to the log of that earlier run.
class DataStoreLog {
 public:
  explicit DataStoreLog(std::string path) : path_(std::move(path)) {}

  void Follow(const DataStore& data) {
    std::string path = session::LogFileName(data);
    std::lock_guard lock(mutex_);
    if (path != path_) path_ = std::move(path);
  }

  void Write(const std::string& line) const {
    std::string path;
    {
      std::lock_guard lock(mutex_);
      path = path_;
    }
    session::AppendLogLine(path, line);
  }

 private:
  mutable std::mutex mutex_;
  std::string path_;
};

void installSessionHooks(std::shared_ptr<DataStoreLog> log) {
  session::InstallSessionHooks(
      {[](const std::string& stored) { return session::DecryptPassword(stored); },
       [log = std::move(log)](const std::string& line) { log->Write(line); }});
}

// The screens the main model creates itself: installation type, exit
// warning and session list.
ScreenFactories screenFactories() {
  ScreenFactories factories;
  factories.installationType = [] { return tui::Model(screens::installationType::NewModel()); };
  factories.sessionList = [] { return tui::Model(screens::loadSession::NewModel()); };
  factories.exitWarning = [](std::vector<std::string> choices) {
    return tui::Model(screens::exitWarning::NewModel(std::move(choices)));
  };
  return factories;
}

// Keeps the loader's log in step with the data store and saves the session
// when the quit goes by; every message passes unchanged.
tui::MessageFilter messageFilter(std::shared_ptr<DataStoreLog> log) {
  tui::MessageFilter saveOnQuit = session::QuitFilter([](tui::Model& root) {
    auto* main = root.As<mainModel>();
    return main ? session::SessionView{&main->MutableData(), main->CurrentWorkflow().WorkflowName}
                : session::SessionView{};
  });
  return [log = std::move(log), saveOnQuit](tui::Model& root, tui::Msg msg) {
    if (const auto* main = root.As<mainModel>()) log->Follow(main->Data());
    return saveOnQuit(root, std::move(msg));
  };
}

DataStore startingData(const std::string& version, const std::string& logFileName) {
  DataStore data;
  data["config"] =
      std::map<std::string, std::string>{{"ondra_version", version}, {"OndraLog", logFileName}};
  return data;
}

std::unique_ptr<SizeWatcher> startSizeWatcher() {
  SizeWatcherOptions options;
  options.readSize = [] { return TerminalSize{GetTerminalWidth(), GetTerminalHeight()}; };
  options.send = [](tui::Msg msg) {
    tui::Program* program = runningProgram.load();
    return program != nullptr && program->Send(std::move(msg));
  };
  options.diagnostic = DiagnosticLine;
  return std::make_unique<SizeWatcher>(TerminalSize{GetTerminalWidth(), GetTerminalHeight()},
                                       std::move(options));
}

}  // namespace

Result<> Wizard(const std::string& version, const std::string& logFileName) {
  auto loaderLog = std::make_shared<DataStoreLog>(logFileName);
  const std::shared_ptr<DataStoreLog> wizardLog = loaderLog;
  installSessionHooks(loaderLog);
  ScreenFactories factories = screenFactories();
  if (!factories.installationType) {
    return Fail("wizard failed to start up: no installation-type screen in this build");
  }
  mainModel root(std::move(factories), workflows::DefaultRegistry(),
                 startingData(version, logFileName));
  // The size watcher alone tells the screens of a resize: with the
  // program's own window-size messages as well, each resize would reach
  // them twice.
  tui::Program program(
      std::move(root),
      {.altScreen = true, .filter = messageFilter(std::move(loaderLog)), .resizeMessages = false});
  runningProgram.store(&program);
  // The terminal belongs to the screens: what the layers below log while
  // they run (a refused Tarrow version, an inventory that could not be
  // written) goes to the wizard log instead. With debug logging on, the
  // logger already writes there.
  const bool logToWizardLog = !log::DebugEnabled();
  if (logToWizardLog) {
    log::UseWriter([wizardLog](std::string_view record) {
      // A log that cannot be written is fatal, and the fatal line comes back
      // here: it is dropped rather than written (and failing) again.
      thread_local bool writing = false;
      if (writing) return;
      writing = true;
      while (!record.empty() && record.back() == '\n') record.remove_suffix(1);
      wizardLog->Write(std::string(record));
      writing = false;
    });
  }
  auto watcher = startSizeWatcher();
  auto result = program.Run();
  watcher->Stop();
  runningProgram.store(nullptr);
  if (logToWizardLog) log::UseStdout();
  // The reason goes up with the error: the process reports it once, on
  // standard error and in the log.
  if (!result) return FailWrap("wizard failed to start up", result.error());
  // A signal that ended the wizard while a tool ran stopped that run.
  if (auto signal = utils::ReceivedStopSignal())
    return Fail("the run was " + utils::StopReason(*signal));
  return {};
}

}  // namespace ondra::wizard
