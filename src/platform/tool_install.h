#pragma once

// Installing the orchestration tool's package on this system.
//
// On Windows (the product's home) the package is an MSI and the installation
// is a list of PowerShell commands, each run as
//   "cmd" "/c" "start" "/min" "powershell" <own arguments>
// which opens a minimised window and returns at once. Those lists are kept
// here as data (WindowsCommandLineInstallCommands, WindowsWizardInstallCommands)
// for the Windows implementation to run; they are never run on Linux.
//
// On Linux the nearest honest equivalent: the package is a .deb, installed by
//   apt-get install -y ./<package>
// in the package's folder, directly when the process is root, otherwise as
//   sudo -n apt-get install -y ./<package>
// "sudo -n" never asks for a password. When it would have to, the
// installation cannot be done from here: the outcome is Manual and names the
// exact command for the user to run in another terminal. apt-get and sudo are
// looked up on PATH (tests put stand-ins first). Unlike "start /min", the
// command is waited for, so its output and exit status are known.

#include <functional>
#include <string>
#include <vector>

#include "base/error.h"

namespace ondra::platform {

// The package this system installs and where the maker's server keeps it.
struct ToolPackage {
  std::string fileName;    // "ostrand-tarrow-amd64-latest.deb"
  std::string serverPath;  // "/linux/ostrand-tools/" (begins and ends with "/")
};
// TarrowPackage is this system's: the .deb on Linux, the MSI on Windows.
ToolPackage TarrowPackage();
// The Windows package, for the tables and their test.
ToolPackage WindowsTarrowPackage();

// One installation command as data: the program, its arguments, and the text
// logged before the reason when it fails (empty when the caller words it).
struct InstallCommand {
  std::string program;
  std::vector<std::string> args;
  std::string failureMessage;
  // The command written as its program and arguments joined with blanks.
  std::string Text() const;
};

// The command line's installTarrow: four commands, each
// "cmd" "/c" "start" "/min" "powershell" + own arguments, in this order.
std::vector<InstallCommand> WindowsCommandLineInstallCommands();
// The wizard's StartInstallTarrow: four commands, same prefix.
std::vector<InstallCommand> WindowsWizardInstallCommands();

// IsSuperuser tells whether this process runs as root (effective user 0);
// on Windows, whether it runs elevated.
bool IsSuperuser();

enum class InstallStatus {
  Installed,  // the command ran and exited 0
  Failed,     // the command could not run or exited non-zero
  Manual,     // it cannot be done here (sudo needs a password, or no sudo)
};

struct InstallOutcome {
  InstallStatus status = InstallStatus::Failed;
  // What the command printed (standard output and error together), or why
  // it failed, or for Manual why not and the command to run.
  std::string output;
  // The command that ran (or that the user must run, for Manual).
  std::string command;
};

struct InstallRequest {
  std::string folder;       // absolute folder holding the package
  std::string packageName;  // file name inside it
  bool asRoot = false;      // normally IsSuperuser(); tests choose
};

// LinuxInstallCommand is the command to run for the request: apt-get for
// root, "sudo -n apt-get" otherwise (program names as found on PATH by
// InstallToolPackage; here as bare names).
InstallCommand LinuxInstallCommand(const InstallRequest& request);

// ManualInstallCommand is the line a user types in another terminal:
// "sudo apt-get install -y /abs/folder/<package>".
std::string ManualInstallCommand(const InstallRequest& request);

// InstallToolPackage runs the installation and waits for it: on Linux the
// one command above; on Windows the command line's table, where a failed
// command is told and the next one still runs.
InstallOutcome InstallToolPackage(const InstallRequest& request);

// WizardInstallCommands are the commands the wizard runs for the request:
// on Linux LinuxInstallCommand's one, on Windows the wizard's table.
std::vector<InstallCommand> WizardInstallCommands(const InstallRequest& request);

// InstallToolPackageStepwise is the wizard's installation, one command at a
// time so that each can be shown: WizardInstallCommands in turn. `before` is told each
// command before it runs, and returning false stops the list there; `after`
// is told each outcome (its command and output are that command's alone).
void InstallToolPackageStepwise(const InstallRequest& request,
                                const std::function<bool(const InstallCommand&)>& before,
                                const std::function<void(const InstallOutcome&)>& after);

// LetInstallerRead lets the installing service read the request's package
// and folder: on Windows a per-machine MSI is opened by the Windows
// Installer service, which runs as SYSTEM, so the folder and the package,
// private to this user, get read access for SYSTEM as well (and for no one
// else). Nothing to do on Linux, where the installation runs as this user
// or root. The installations above do it first.
Result<> LetInstallerRead(const InstallRequest& request);

// InstallGoesOnInBackground tells whether the installation may still be
// reading the package after the calls above have returned: on Windows
// "start /min" returns once the window is open, so the package's folder must
// be kept.
bool InstallGoesOnInBackground();

}  // namespace ondra::platform
