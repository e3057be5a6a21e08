#include <fmt/format.h>

#include "platform/process.h"
#include "platform/tool_install.h"
#include "platform/windows_support.h"

// On Windows the package is the MSI and the installation is the command
// line's table of PowerShell commands, each started through
// "cmd /c start /min", which opens a minimised window and returns at once:
// what is waited for is the window being opened, not the installation, and
// nothing is read from it.

namespace ondra::platform {
namespace {

// RunStep runs one command: Installed, or Failed with the reason. "start"
// hands its standard streams on to the window it opens, so the step gets
// none of ours: with our pipes, waiting for their end would wait for the
// whole installation in that window.
InstallOutcome RunStep(const InstallCommand& command, const std::string& folder) {
  InstallOutcome outcome;
  outcome.command = command.Text();
  auto code = RunWithoutStreams(command.program, command.args, folder);
  if (!code) {
    outcome.output = code.error().message();
  } else if (*code != 0) {
    outcome.output = fmt::format("{} exited with status {}", outcome.command, *code);
  } else {
    outcome.status = InstallStatus::Installed;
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
