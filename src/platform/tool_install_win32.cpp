#include <mutex>
#include <thread>

#include <fmt/format.h>

#include "platform/process.h"
#include "platform/tool_install.h"
#include "platform/windows_support.h"

// On Windows the package is the MSI and the installation is the command
// line's table of PowerShell commands, each started through
// "cmd /c start /min", which opens a minimised window and returns at once:
// what is waited for is the window being opened, not the installation.

namespace ondra::platform {
namespace {

struct RunResult {
  bool started = false;
  std::string startError;
  int exitCode = kExitCodeNeverStarted;
  std::string output;  // standard output and error, in the order they came
};

RunResult RunCombined(const InstallCommand& command, const std::string& folder) {
  RunResult result;
  ChildProcess child(command.program, command.args, folder);
  auto started = child.Start();
  if (!started) {
    result.startError = started.error().message();
    return result;
  }
  result.started = true;
  std::mutex mutex;
  auto drain = [&](ChildProcess::Pipe pipe) {
    char buffer[4096];
    while (std::size_t count = child.Read(pipe, buffer)) {
      std::lock_guard lock(mutex);
      result.output.append(buffer, count);
    }
  };
  std::thread errors(drain, ChildProcess::Pipe::Err);
  drain(ChildProcess::Pipe::Out);
  errors.join();
  auto code = child.Wait();
  if (code) result.exitCode = *code;
  return result;
}

// RunStep runs one command: Installed with what it printed, or Failed with
// the reason.
InstallOutcome RunStep(const InstallCommand& command, const std::string& folder) {
  RunResult run = RunCombined(command, folder);
  InstallOutcome outcome;
  outcome.command = command.Text();
  if (!run.started) {
    outcome.output = run.startError;
  } else if (run.exitCode != 0) {
    outcome.output = fmt::format("{} exited with status {}", outcome.command, run.exitCode);
  } else {
    outcome.status = InstallStatus::Installed;
    outcome.output = std::move(run.output);
  }
  return outcome;
}

}  // namespace

bool IsSuperuser() {
  HANDLE raw = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &raw)) return false;
  OwnedHandle token(raw);
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  return ::GetTokenInformation(token.Get(), TokenElevation, &elevation, sizeof elevation, &size) &&
         elevation.TokenIsElevated != 0;
}

ToolPackage TarrowPackage() { return WindowsTarrowPackage(); }

bool InstallGoesOnInBackground() { return true; }

std::vector<InstallCommand> WizardInstallCommands(const InstallRequest&) {
  return WindowsWizardInstallCommands();
}

Result<> LetInstallerRead(const InstallRequest& request) {
  auto security = PrivateSecurity::ForCurrentUser(PrivateReaders::UserAndSystem);
  if (!security) return Fail(security.error());
  // The folder first: the service opens the package by its path.
  for (const auto& path : {request.folder, request.folder + "\\" + request.packageName}) {
    if (auto applied = security->Apply(path); !applied) return applied;
  }
  return {};
}

InstallOutcome InstallToolPackage(const InstallRequest& request) {
  InstallOutcome outcome;
  if (auto readable = LetInstallerRead(request); !readable) {
    outcome.output = readable.error().message();
    return outcome;
  }
  outcome.status = InstallStatus::Installed;
  std::string failures;
  for (const auto& command : WindowsCommandLineInstallCommands()) {
    if (!outcome.command.empty()) outcome.command += "\n";
    outcome.command += command.Text();
    InstallOutcome step = RunStep(command, request.folder);
    // A failed command is told, and the next one still runs.
    if (step.status == InstallStatus::Failed) {
      outcome.status = InstallStatus::Failed;
      if (!failures.empty()) failures += "\n";
      failures += command.failureMessage + step.output;
    } else {
      outcome.output += step.output;
    }
  }
  if (outcome.status == InstallStatus::Failed) outcome.output = failures;
  return outcome;
}

void InstallToolPackageStepwise(const InstallRequest& request,
                                const std::function<bool(const InstallCommand&)>& before,
                                const std::function<void(const InstallOutcome&)>& after) {
  if (auto readable = LetInstallerRead(request); !readable) {
    const auto commands = WizardInstallCommands(request);
    if (!before(commands.front())) return;
    InstallOutcome outcome;
    outcome.command = commands.front().Text();
    outcome.output = readable.error().message();
    after(outcome);
    return;
  }
  for (const auto& command : WizardInstallCommands(request)) {
    if (!before(command)) return;
    after(RunStep(command, request.folder));
  }
}

}  // namespace ondra::platform
