// The installation commands as data: the Windows tables (run by a
// Windows implementation, checked by a test everywhere) and the Linux
// command's shape. No system call here.
#include "platform/tool_install.h"

namespace ondra::platform {
namespace {

// Puts own behind the fixed launcher words, so the table entries hold just what PowerShell is
// given. For the package step Text() reads "cmd /c start /min powershell Msiexec /i
// ostrand-tarrow-x64-latest.msi /qb!".
InstallCommand Powershell(std::vector<std::string> own, std::string failureMessage = "") {
  std::vector<std::string> args = {"/c", "start", "/min", "powershell"};
  args.insert(args.end(), own.begin(), own.end());
  return {"cmd", std::move(args), std::move(failureMessage)};
}

}  // namespace

// Joins with single spaces and adds no quotes, so the result is for showing. RunStep starts the
// process from program and args themselves, where an argument holding spaces is still one element.
std::string InstallCommand::Text() const {
  std::string text = program;
  for (const auto& arg : args) text += " " + arg;
  return text;
}

ToolPackage WindowsTarrowPackage() {
  return {"ostrand-tarrow-x64-latest.msi", "/windows/ostrand-tools/"};
}

// The order is the order of execution, and InstallToolPackage goes on to the next entry after a
// failure. Each failure message ends in ": " because the step's output is appended straight to it.
std::vector<InstallCommand> WindowsCommandLineInstallCommands() {
  const std::string msi = WindowsTarrowPackage().fileName;
  return {
      Powershell({"Msiexec", "/i", msi, "/qb!"}, "Error installing tarrow: "),
      Powershell(
          {"Install-PackageProvider", "-Name", "NuGet", "-MinimumVersion", "2.8.5.201", "-Force"},
          "Error installing NuGet: "),
      Powershell({"Install-Module", "OstrandTarrow", "-Force"},
                 "Error installing OstrandTarrow module: "),
      Powershell({"Set-ExecutionPolicy", "-ExecutionPolicy", "RemoteSigned", "-Force"},
                 "Error setting execution policy: "),
  };
}

// Here the package provider comes before the MSI. The failure messages stay empty because
// InstallToolPackageStepwise reports each step's own outcome. The table must not become empty:
// that function takes front() of it when the package cannot be made readable.
std::vector<InstallCommand> WindowsWizardInstallCommands() {
  const std::string msi = WindowsTarrowPackage().fileName;
  return {
      Powershell({"-command", "Install-PackageProvider", "-Name", "NuGet", "-MinimumVersion",
                  "2.8.5.201", "-Force"}),
      Powershell({"-command", "Msiexec", "/i", msi, "/qb!"}),
      Powershell({"-command", "Install-Module OstrandTarrow -SkipPublisherCheck -Force"}),
      Powershell({"Set-ExecutionPolicy", "-ExecutionPolicy", "RemoteSigned", "-Force"}),
  };
}

InstallCommand LinuxInstallCommand(const InstallRequest& request) {
  // The "./" makes apt-get take the name as a local file instead of looking it up in its
  // repositories, so the command has to run in the folder that holds the package.
  std::vector<std::string> aptArgs = {"install", "-y", "./" + request.packageName};
  if (request.asRoot) return {"apt-get", aptArgs, "Error installing tarrow: "};
  // With -n sudo fails instead of asking for a password.
  std::vector<std::string> args = {"-n", "apt-get"};
  args.insert(args.end(), aptArgs.begin(), aptArgs.end());
  return {"sudo", std::move(args), "Error installing tarrow: "};
}

std::string ManualInstallCommand(const InstallRequest& request) {
  std::string path = request.folder;
  if (!path.empty() && path.back() != '/') path += '/';
  path += request.packageName;
  // An empty path counts as not plain, so it comes out as '' and still forms one shell word.
  bool plain = !path.empty();
  for (char c : path) {
    bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                c == '/' || c == '.' || c == '_' || c == '-' || c == '+';
    if (!safe) plain = false;
  }
  if (!plain) {
    // Quoted for a POSIX shell: a ' inside becomes '\''.
    std::string quoted = "'";
    // A folder named it's gives 'it'\''s/...': close the quotes, add an escaped quote, open them
    // again.
    for (char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    path = quoted + "'";
  }
  return "sudo apt-get install -y " + path;
}

}  // namespace ondra::platform
