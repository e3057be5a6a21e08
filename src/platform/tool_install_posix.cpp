/*
 * Installs the .deb package by running apt-get, through sudo when not root, and turns the result
 * into an InstallOutcome. InstallToolPackage looks the programs up on PATH, lets RunCombined run
 * the command and collect its output, then judges the exit status and the text printed. Where only
 * the user can go on, Manual words the outcome around the command to type. The stepwise form wraps
 * the same single run between its two callbacks.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

#include "platform/process.h"
#include "platform/tool_install.h"

extern char** environ;

namespace ondra::platform {
namespace {

// When started is false only startError tells what happened; otherwise output and exitCode do.
struct RunResult {
  bool started = false;
  std::string startError;
  int exitCode = kExitCodeNeverStarted;
  std::string output;  // standard output and error, as the program wrote them
};

// RunCombined runs a program (an absolute path) in a folder with standard
// input on the null device and standard output and error on one pipe, and
// waits for it.
RunResult RunCombined(const std::string& path, const std::vector<std::string>& args,
                      const std::string& folder) {
  RunResult result;
  int fds[2];
  // Close-on-exec keeps both pipe ends out of the new program, except for the copies made on 1 and
  // 2 below, since dup2 clears that flag on the copy.
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    result.startError = fmt::format("pipe: {}", std::strerror(errno));
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
  // Changes the folder in the child only. The package is named relative to it, as ./<package>,
  // while the program's own path is absolute and is not affected.
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  int code = ::posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (code != 0) {
    ::close(fds[0]);
    result.startError = fmt::format("fork/exec {}: {}", path, std::strerror(code));
    return result;
  }
  result.started = true;
  char buffer[4096];
  // Output is drained before waitpid: a child that prints more than the pipe holds would block in
  // write and never exit if it were waited for first.
  while (true) {
    ssize_t count = ::read(fds[0], buffer, sizeof buffer);
    if (count > 0) {
      result.output.append(buffer, static_cast<std::size_t>(count));
    } else if (count == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return result;
  }
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  // A program ended by a signal has no exit status of its own; one killed by signal 9 gives
  // kExitCodeSignalBase + 9.
  if (WIFSIGNALED(status)) result.exitCode = kExitCodeSignalBase + WTERMSIG(status);
  return result;
}

InstallOutcome Manual(const InstallRequest& request, const std::string& why) {
  std::string command = ManualInstallCommand(request);
  return {InstallStatus::Manual,
          why + "\nTo install Tarrow, run this command in another terminal:\n\n  " + command + "\n",
          command};
}

}  // namespace

bool IsSuperuser() { return ::geteuid() == 0; }

ToolPackage TarrowPackage() { return {"ostrand-tarrow-amd64-latest.deb", "/linux/ostrand-tools/"}; }

bool InstallGoesOnInBackground() { return false; }

std::vector<InstallCommand> WizardInstallCommands(const InstallRequest& request) {
  return {LinuxInstallCommand(request)};
}

void InstallToolPackageStepwise(const InstallRequest& request,
                                const std::function<bool(const InstallCommand&)>& before,
                                const std::function<void(const InstallOutcome&)>& after) {
  // A false answer ends it here, and after is not called. When the outcome is Manual, its command
  // is the line for the user, not the one shown to before.
  if (!before(LinuxInstallCommand(request))) return;
  after(InstallToolPackage(request));
}

InstallOutcome InstallToolPackage(const InstallRequest& request) {
  InstallCommand command = LinuxInstallCommand(request);
  InstallOutcome outcome;
  outcome.command = command.Text();
  // Checked even when sudo is the program to run, because a missing apt-get is a failure that
  // typing the command by hand would not cure.
  if (!FindExecutable("apt-get")) {
    outcome.status = InstallStatus::Failed;
    outcome.output =
        "apt-get was not found on PATH: this system cannot install the .deb package; install "
        "Tarrow by hand";
    return outcome;
  }
  auto program = FindExecutable(command.program);
  if (!program) {
    // Not root and no sudo: only the user can do it, as root.
    return Manual(request, fmt::format("{} was not found on PATH, and Ondra does not run as root.",
                                       command.program));
  }
  RunResult run = RunCombined(*program, command.args, request.folder);
  if (!run.started) {
    outcome.status = InstallStatus::Failed;
    outcome.output = run.startError;
    return outcome;
  }
  if (run.exitCode == 0) {
    outcome.status = InstallStatus::Installed;
    outcome.output = std::move(run.output);
    return outcome;
  }
  // Recognised by sudo's message, since the exit status alone does not tell this from an apt-get
  // failure. As root no sudo is involved, so the text is not looked for.
  if (!request.asRoot && run.output.find("a password is required") != std::string::npos) {
    return Manual(request, "sudo needs a password, which Ondra cannot give it.");
  }
  outcome.status = InstallStatus::Failed;
  std::string printed = run.output;
  // Trailing line ends are cut so that output made of nothing else adds no empty section: "E:
  // x\r\n" becomes "E: x" after the status line, while "\n" leaves the status line alone.
  while (!printed.empty() && (printed.back() == '\n' || printed.back() == '\r')) {
    printed.pop_back();
  }
  outcome.output = fmt::format("{} exited with status {}", outcome.command, run.exitCode);
  if (!printed.empty()) outcome.output += ":\n" + printed;
  return outcome;
}

Result<> LetInstallerRead(const InstallRequest&) { return {}; }

}  // namespace ondra::platform
