#include "wizard/wizard.h"

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tui/program.h"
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

// The session loader's password decryption and its wizard-log writer. The
// loader warns while a session is being read, before its answers replace
// "config", so the log named at start is the one to write to.
void installSessionHooks(const std::string& logFileName) {
  DataStore logOnly{{"config", std::map<std::string, std::string>{{"OndraLog", logFileName}}}};
  session::InstallSessionHooks(
      {[](const std::string& stored) { return session::DecryptPassword(stored); },
       [logOnly](const std::string& line) { session::WriteToLog(line, logOnly); }});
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

// Saves the session when the quit goes by; every message passes unchanged.
tui::MessageFilter messageFilter() {
  return session::QuitFilter([](tui::Model& root) {
    auto* main = root.As<mainModel>();
    return main ? session::SessionView{&main->MutableData(), main->CurrentWorkflow().WorkflowName}
                : session::SessionView{};
  });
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
  installSessionHooks(logFileName);
  ScreenFactories factories = screenFactories();
  if (!factories.installationType) {
    log::Error("{}: {}", "wizard failed to start up", "no installation-type screen in this build");
    return Fail("wizard failed to start up");
  }
  mainModel root(std::move(factories), workflows::DefaultRegistry(),
                 startingData(version, logFileName));
  tui::Program program(std::move(root), {.altScreen = true, .filter = messageFilter()});
  runningProgram.store(&program);
  auto watcher = startSizeWatcher();
  auto result = program.Run();
  watcher->Stop();
  runningProgram.store(nullptr);
  if (!result) {
    log::Error("{}: {}", "wizard failed to start up", result.error().message());
    return Fail("wizard failed to start up");
  }
  return {};
}

}  // namespace ondra::wizard
