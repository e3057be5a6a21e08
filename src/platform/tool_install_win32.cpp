#include <mutex>
#include <thread>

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

InstallOutcome InstallToolPackage(const InstallRequest& request) {
  InstallOutcome outcome;
  outcome.status = InstallStatus::Installed;
  std::string failures;
  for (const auto& command : WindowsCommandLineInstallCommands()) {
    if (!outcome.command.empty()) outcome.command += "\n";
    outcome.command += command.Text();
    RunResult run = RunCombined(command, request.folder);
    outcome.output += run.output;
    std::string why;
    if (!run.started) {
      why = run.startError;
    } else if (run.exitCode != 0) {
      why = fmt::format("{} exited with status {}", command.Text(), run.exitCode);
    }
    // A failed command is told, and the next one still runs.
    if (!why.empty()) {
      outcome.status = InstallStatus::Failed;
      if (!failures.empty()) failures += "\n";
      failures += command.failureMessage + why;
    }
  }
  if (outcome.status == InstallStatus::Failed) outcome.output = failures;
  return outcome;
}

}  // namespace ondra::platform
