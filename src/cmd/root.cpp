#include "cmd/root.h"

#include <cstdio>

#include "cmd/debug.h"
#include "cmd/parser.h"
#include "cmd/utils.h"
#include "platform/clock.h"
#include "platform/process.h"
#include "platform/signals.h"
#include "platform/startup.h"
#include "utils/exec_tarrow_command.h"
#include "utils/log.h"

namespace ondra::cmd {

Flags& GlobalFlags() {
  static Flags flags;
  return flags;
}

const std::vector<FlagInfo>& PersistentFlags() {
  static const std::vector<FlagInfo> flags = {
      {.shorthand = 'd', .name = "debug", .help = "Verbose logging", .onOff = &Flags::debug},
      {.shorthand = 't',
       .name = "tarrow-arg",
       .help = "Arguments to pass to Tarrow",
       .values = &Flags::tarrowArgs},
      {.name = "force-tarrow",
       .help = "Force Tarrow install with no prompts",
       .onOff = &Flags::forceTarrow},
  };
  return flags;
}

const std::string& LogFileName() {
  static const std::string name =
      "OndraLog_" + FileStamp(std::chrono::system_clock::now()) + ".log";
  return name;
}

Command RootCmd() {
  Command root;
  root.use = "ondra";
  root.shortDescription = "Install KX";
  root.longDescription =
      "Ostrand Installation Manager (Ondra) is a CLI tool for configuring and deploying KX "
      "installations and upgrades.\n\nOndra utilizes the Kolvex Administration Module (CORVANE) "
      "and supports the immediate deployment of standard, large, and extra-large KX "
      "architectures.";
  root.preRun = PreRunWizard;
  root.silenceUsage = false;
  return root;
}

namespace {

// The default action: no subcommand means the wizard, run as a command of its
// own on the process's arguments. A wizard that could not do its job ends
// the process as "ondra wizard" would.
Action DefaultAction(const std::string& version, const std::vector<std::string>& args) {
  return [version, args](Command&, const std::vector<std::string>& positionals) -> Result<> {
    if (!positionals.empty()) return {};
    Command wizard = WizardCmd(version);
    return ExecuteCommand(wizard, args);
  };
}

}  // namespace

std::vector<Command> CommandSet(const std::string& version) {
  return {RootCmd(),    WizardCmd(version), InstallCmd(), UpgradeCmd(),
          ConvertCmd(), BackupCmd(),        RestoreCmd(), CheckCmd()};
}

Result<> Execute(const std::string& version, const std::vector<std::string>& args) {
  std::vector<Command> commands = CommandSet(version);
  commands[0].run = DefaultAction(version, args);
  auto result = ExecuteCommandSet(version, commands, args);
  if (!result) return FailWrap("there was an error while executing cli command", result.error());
  return {};
}

int Main(int argc, char** argv) {
  // Named now, for the start: the first use may come much later (after the
  // terminal-size tip has waited for the user).
  LogFileName();
  LoadDotEnv();
  LogInit();
  const std::vector<std::string> args = platform::ProgramArguments(argc, argv);
  auto result = Execute(kVersion, args);
  // Nothing the run started outlives it: a tool a signal stopped is given
  // its grace to end, then killed with all it started.
  utils::EndRunningTools(platform::kStopGrace + std::chrono::seconds(1));
  const auto signal = utils::ReceivedStopSignal();
  if (!result) {
    log::Report(log::Level::Error, fmt::format("Error executing command. Error: {} Exiting...",
                                               result.error().message()));
    log::Flush();
    // A run that a signal ended says so in its status, as a shell does.
    return signal ? platform::kExitCodeSignalBase + platform::SignalNumber(*signal) : 1;
  }
  log::Flush();
  return 0;
}

}  // namespace ondra::cmd
