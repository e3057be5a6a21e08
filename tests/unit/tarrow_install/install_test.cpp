// The installation commands: the Windows tables as data, and the
// Linux installation run against stand-in apt-get and sudo programs.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/tool_install.h"
#include "unit/tarrow_install/tarrow_fixture.h"
#include "utils/log.h"
#include "utils/tarrow_install.h"
#include "wizard/common/getTarrow.h"

namespace ondra::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::StartsWith;

std::vector<std::string> Prefixed(std::vector<std::string> own) {
  std::vector<std::string> args = {"/c", "start", "/min", "powershell"};
  args.insert(args.end(), own.begin(), own.end());
  return args;
}

TEST(WindowsInstallCommands, CommandLineTableRunsMsiexecThenThePowerShellSteps) {
  auto commands = platform::WindowsCommandLineInstallCommands();
  ASSERT_EQ(commands.size(), 4u);
  for (const auto& command : commands) EXPECT_EQ(command.program, "cmd");
  EXPECT_THAT(
      commands[0].args,
      ElementsAreArray(Prefixed({"Msiexec", "/i", "ostrand-tarrow-x64-latest.msi", "/qb!"})));
  EXPECT_EQ(commands[0].failureMessage, "Error installing tarrow: ");
  EXPECT_THAT(commands[1].args,
              ElementsAreArray(Prefixed({"Install-PackageProvider", "-Name", "NuGet",
                                         "-MinimumVersion", "2.8.5.201", "-Force"})));
  EXPECT_EQ(commands[1].failureMessage, "Error installing NuGet: ");
  EXPECT_THAT(commands[2].args,
              ElementsAreArray(Prefixed({"Install-Module", "OstrandTarrow", "-Force"})));
  EXPECT_EQ(commands[2].failureMessage, "Error installing OstrandTarrow module: ");
  EXPECT_THAT(commands[3].args,
              ElementsAreArray(
                  Prefixed({"Set-ExecutionPolicy", "-ExecutionPolicy", "RemoteSigned", "-Force"})));
  EXPECT_EQ(commands[3].failureMessage, "Error setting execution policy: ");
}

TEST(WindowsInstallCommands, WizardTableRunsTheSameStepsForTheWizard) {
  auto commands = platform::WindowsWizardInstallCommands();
  ASSERT_EQ(commands.size(), 4u);
  for (const auto& command : commands) EXPECT_EQ(command.program, "cmd");
  EXPECT_THAT(commands[0].args,
              ElementsAreArray(Prefixed({"-command", "Install-PackageProvider", "-Name", "NuGet",
                                         "-MinimumVersion", "2.8.5.201", "-Force"})));
  EXPECT_THAT(commands[1].args,
              ElementsAreArray(Prefixed(
                  {"-command", "Msiexec", "/i", "ostrand-tarrow-x64-latest.msi", "/qb!"})));
  EXPECT_THAT(commands[2].args,
              ElementsAreArray(Prefixed(
                  {"-command", "Install-Module OstrandTarrow -SkipPublisherCheck -Force"})));
  EXPECT_THAT(commands[3].args,
              ElementsAreArray(
                  Prefixed({"Set-ExecutionPolicy", "-ExecutionPolicy", "RemoteSigned", "-Force"})));
  EXPECT_EQ(commands[1].Text(),
            "cmd /c start /min powershell -command Msiexec /i ostrand-tarrow-x64-latest.msi /qb!");
}

TEST(ToolPackages, NamesAndServerPaths) {
  EXPECT_EQ(platform::TarrowPackage().fileName, "ostrand-tarrow-amd64-latest.deb");
  EXPECT_EQ(platform::TarrowPackage().serverPath, "/linux/ostrand-tools/");
  EXPECT_EQ(platform::WindowsTarrowPackage().fileName, "ostrand-tarrow-x64-latest.msi");
  EXPECT_EQ(platform::WindowsTarrowPackage().serverPath, "/windows/ostrand-tools/");
  EXPECT_EQ(std::string(wizard::getTarrow::kManualInstallNotice),
            std::string(utils::kManualInstallNoticeText));
}

platform::InstallRequest Request(const std::string& folder, bool asRoot) {
  platform::InstallRequest request;
  request.folder = folder;
  request.packageName = kPackageName;
  request.asRoot = asRoot;
  return request;
}

TEST(LinuxInstallCommand, RootRunsAptGetOthersSudoWithoutPrompt) {
  EXPECT_EQ(platform::LinuxInstallCommand(Request("/srv/x", true)).Text(),
            "apt-get install -y ./ostrand-tarrow-amd64-latest.deb");
  const auto user = Request("/srv/x", false);
  EXPECT_EQ(platform::LinuxInstallCommand(user).Text(),
            "sudo -n apt-get install -y ./ostrand-tarrow-amd64-latest.deb");
  EXPECT_EQ(platform::ManualInstallCommand(user),
            "sudo apt-get install -y /srv/x/ostrand-tarrow-amd64-latest.deb");
  EXPECT_EQ(platform::ManualInstallCommand(Request("/home/a b/it's", false)),
            "sudo apt-get install -y '/home/a b/it'\\''s/ostrand-tarrow-amd64-latest.deb'");
}

class LinuxInstall : public TarrowTest {
 protected:
  void SetUp() override {
    TarrowTest::SetUp();
    std::ofstream(Work() / kPackageName) << "package";
    StandInsFirstOnPath();
  }
  platform::InstallOutcome Install(bool asRoot) {
    return platform::InstallToolPackage(Request(Work().string(), asRoot));
  }
};

TEST_F(LinuxInstall, AsRootRunsAptGetInThePackagesFolder) {
  RecordingAptGet("Setting up ostrand-tarrow (4.1.0) ...");
  StandIn("sudo", "echo sudo must not run >> \"" + (dir_ / "calls").string() + "\"\nexit 1\n");
  auto outcome = Install(true);
  EXPECT_EQ(outcome.status, platform::InstallStatus::Installed) << outcome.output;
  EXPECT_EQ(outcome.output, "Setting up ostrand-tarrow (4.1.0) ...\n");
  EXPECT_EQ(outcome.command, "apt-get install -y ./ostrand-tarrow-amd64-latest.deb");
  EXPECT_EQ(Calls(),
            "apt-get install -y ./ostrand-tarrow-amd64-latest.deb\ncwd " + Work().string() + "\n");
}

TEST_F(LinuxInstall, AsAnotherUserGoesThroughSudoWithoutPrompt) {
  RecordingAptGet();
  StandIn("sudo", "echo \"sudo $*\" >> \"" + (dir_ / "calls").string() +
                      "\"\n[ \"$1\" = -n ] || exit 9\nshift\nexec \"$@\"\n");
  auto outcome = Install(false);
  EXPECT_EQ(outcome.status, platform::InstallStatus::Installed) << outcome.output;
  EXPECT_EQ(outcome.command, "sudo -n apt-get install -y ./ostrand-tarrow-amd64-latest.deb");
  EXPECT_THAT(Calls(), StartsWith("sudo -n apt-get install -y ./ostrand-tarrow-amd64-latest.deb\n"
                                  "apt-get install -y ./ostrand-tarrow-amd64-latest.deb\n"));
}

TEST_F(LinuxInstall, SudoThatWantsAPasswordLeavesItToTheUser) {
  RecordingAptGet();
  StandIn("sudo", "echo 'sudo: a password is required' >&2\nexit 1\n");
  auto outcome = Install(false);
  EXPECT_EQ(outcome.status, platform::InstallStatus::Manual);
  const std::string command = "sudo apt-get install -y " + (Work() / kPackageName).string();
  EXPECT_EQ(outcome.command, command);
  EXPECT_EQ(outcome.output,
            "sudo needs a password, which Ondra cannot give it.\nTo install Tarrow, run this "
            "command in another terminal:\n\n  " +
                command + "\n");
  EXPECT_FALSE(fs::exists(dir_ / "calls"));  // apt-get never ran
}

TEST_F(LinuxInstall, NoSudoAndNotRootLeavesItToTheUser) {
  RecordingAptGet();
  SetEnv("PATH", Bin().string());  // apt-get only
  auto outcome = Install(false);
  EXPECT_EQ(outcome.status, platform::InstallStatus::Manual);
  EXPECT_THAT(outcome.output, StartsWith("sudo was not found on PATH"));
}

TEST_F(LinuxInstall, AFailingInstallationTellsItsStatusAndOutput) {
  RecordingAptGet("E: Unsupported file ./ostrand-tarrow-amd64-latest.deb given", 100);
  auto outcome = Install(true);
  EXPECT_EQ(outcome.status, platform::InstallStatus::Failed);
  EXPECT_EQ(outcome.output,
            "apt-get install -y ./ostrand-tarrow-amd64-latest.deb exited with status 100:\n"
            "E: Unsupported file ./ostrand-tarrow-amd64-latest.deb given");
}

TEST_F(LinuxInstall, NoAptGetIsAFailureThatSaysSo) {
  SetEnv("PATH", Bin().string());
  auto outcome = Install(true);
  EXPECT_EQ(outcome.status, platform::InstallStatus::Failed);
  EXPECT_THAT(outcome.output, StartsWith("apt-get was not found on PATH"));
}

// The package in the working folder may be replaced once it was checked:
// the command a user must run by hand names the checked copy, which stays
// for it.
TEST_F(LinuxInstall, TheManualCommandNamesTheCheckedCopyAndKeepsIt) {
  std::string package = PackageBytes(2000);
  Publish(package);
  std::ofstream(Work() / kPackageName, std::ios::binary | std::ios::trunc) << package;
  RecordingAptGet();
  StandIn("sudo", "echo 'sudo: a password is required' >&2\nexit 1\n");
  std::string logged;
  log::UseWriter([&logged](std::string_view text) { logged += text; });
  std::string copy;
  {
    auto checked = utils::CheckPackage(Work().string(), Source(), QuickOptions());
    ASSERT_TRUE(checked) << checked.error().error.message();
    copy = checked->Folder() + "/" + kPackageName;
    EXPECT_FALSE(utils::InstallTarrow(*checked, false));
  }
  log::UseStdout();
  EXPECT_THAT(logged, HasSubstr("\n  sudo apt-get install -y " + copy + "\n"));
  EXPECT_THAT(logged, ::testing::Not(HasSubstr((Work() / kPackageName).string())));
  EXPECT_EQ(ReadAll(copy), package);
  fs::remove_all(fs::path(copy).parent_path());
}

}  // namespace
}  // namespace ondra::testing
