/*
 * Runs a corvane plan through the tool and logs what it prints. RunCORVANEAction looks the action
 * up in a fixed table, builds the arguments, gathers their secrets and starts the tool;
 * LogToolOutput then drains the line channel until it closes, and only after that is the exit code
 * read. RunFailure words the error of a run that did not succeed. The state kept between calls is
 * toolColours, set by SetToolColours and read by LogToolOutput.
 */
#include "corvane/corvane_action.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <string_view>

#include <fmt/ranges.h>

#include "platform/clock.h"
#include "platform/process.h"
#include "utils/clean_string.h"
#include "utils/compact_json.h"
#include "utils/exec_tarrow_command.h"
#include "utils/inventory.h"
#include "utils/log.h"
#include "utils/secret_mask.h"

namespace ondra::corvane {
namespace {

// One row per action: action is the lookup key, verb opens the first log line, plan is the name
// given to the tool and failure is the text its errors begin with.
struct PlanAction {
  std::string_view action;
  std::string_view verb;
  std::string_view plan;
  std::string_view failure;
};

constexpr std::array<PlanAction, 5> kPlanActions{{
    {"install", "Installing", "corvane::install", "corvane install failed"},
    {"upgrade", "Upgrading", "corvane::upgrade", "corvane upgrade failed"},
    {"convert", "Converting", "corvane::convert", "corvane convert failed"},
    {"backup", "Backing up", "corvane::backup", "corvane backup failed"},
    {"restore", "Restoring", "corvane::restore", "corvane restore failed"},
}};

constexpr std::string_view kClosingParagraph =
    "\nThank you for running Kolvex.\n"
    "Ostrand also makes tools for monitoring, backing up and scaling Kolvex deployments.\n"
    "Ask your Ostrand contact about the products that fit your installation.";

// The match is exact, so "Install" is not found. The pointer leads into a table that lives as long
// as the program; null means an unknown action.
const PlanAction* FindAction(std::string_view action) {
  for (const auto& known : kPlanActions) {
    if (known.action == action) return &known;
  }
  return nullptr;
}

std::atomic<bool> toolColours{false};

// Lines the runner holds while the log writes: a plan's lines then cross
// from the reader to the log in bursts, not one thread switch per line, which
// is what a hand-off costs when the machine is busy and the two threads share
// a core.
constexpr std::size_t kPlanLineBuffer = 1024;

std::vector<std::string> PlanArguments(const PlanAction& action, std::string compactParams,
                                       const std::vector<std::string>& toolArgs) {
  std::vector<std::string> args{"plan", "run", std::string(action.plan), "--params",
                                std::move(compactParams)};
  // The user's flags go after --params and its value, so they cannot come between the two.
  args.insert(args.end(), toolArgs.begin(), toolArgs.end());
  return args;
}

}  // namespace

void SetToolColours(bool keep) { toolColours = keep; }

Error RunFailure(const std::string& failure, int exitCode) {
  // Ondra's own stop signal is checked first, because a run stopped that way may also end with a
  // signal exit code, and the error should name the cause.
  if (auto signal = utils::ReceivedStopSignal()) {
    return Error(fmt::format("{}: {}", failure, utils::StopReason(*signal)));
  }
  if (exitCode > platform::kExitCodeSignalBase) {
    return Error(fmt::format("{}: {}", failure, utils::ToolEnding(exitCode)));
  }
  return Error(failure);
}

// Lines that arrive back to back are written in batches; whenever no line is
// ready the log is flushed, so a live plan's lines appear at once.
void LogToolOutput(Channel<std::string>& lines, const std::vector<std::string>& secrets,
                   const std::function<void(std::string)>& keep) {
  // Read once, so one run's output is treated the same way from its first line to its last.
  const bool colours = toolColours.load();
  log::SetBatching(true);
  while (true) {
    auto line = lines.ReceiveWithoutParking();
    if (!line) {
      log::Flush();
      // An empty first receive may mean only that no line is ready yet. This second one waits, so
      // an empty result here means the lines have ended.
      line = lines.Receive();
      if (!line) break;
    }
    // Most lines hold neither a secret nor a colour and are logged uncopied.
    std::string_view shown = *line;
    // Owns the altered text that shown then points into, so it has to live until the log call.
    std::string changed;
    if (utils::MayHoldSecret(shown, secrets)) {
      changed = utils::MaskKnownSecrets(shown, secrets);
      shown = changed;
    }
    if (!colours && shown.find('\x1b') != std::string_view::npos) {
      // At this point shown may be a view into changed, so the new text is finished before changed
      // is replaced.
      std::string plain = utils::WithoutColours(shown);
      changed = std::move(plain);
      shown = changed;
    }
    log::Info("{} {}", Rfc3339Now(), shown);
    // The line is moved out only after logging, because shown may still point into it.
    if (keep) keep(std::move(*line));
  }
  log::Flush();
  log::SetBatching(false);
}

Result<> RunCORVANEAction(const std::string& action, const std::string& paramsText,
                          const std::vector<std::string>& toolArgs) {
  // Tested before the text is read, so an unknown action returns an error even when the parameters
  // are bad and would end the process.
  if (FindAction(action) == nullptr) return Fail("unknown action");
  auto params = utils::ReadPlanParams(paramsText);
  if (!params) log::Fatal("Error params isnt a JSON: {}", params.error().message());
  return RunCORVANEAction(action, *params, toolArgs);
}

Result<> RunCORVANEAction(const std::string& action, const utils::PlanParams& params,
                          const std::vector<std::string>& toolArgs) {
  const PlanAction* planAction = FindAction(action);
  if (planAction == nullptr) return Fail("unknown action");
  std::string failure(planAction->failure);

  // The masked form is for the log; the tool gets the compact form below.
  log::Info("\n{} Kolvex with {}...", planAction->verb, params.masked);
  utils::InventorylocalInstallation(params.primaryHost);
  if (!toolArgs.empty()) {
    log::Info("Tarrow flags: [{}]", fmt::join(utils::MaskArguments(toolArgs), " "));
  }
  auto args = PlanArguments(*planAction, params.compact, toolArgs);
  // Must come before the start, which moves args away.
  const auto secrets = utils::SecretsOfArguments(args);
  auto run = utils::ExecTarrowCommand(std::move(args), kPlanLineBuffer);
  if (!run) {
    log::Debug("{}: {}", failure, run.error().message());
    return Fail(RunFailure(failure, platform::kExitCodeNeverStarted));
  }
  LogToolOutput(*run->lines, secrets);
  // If no exit code arrives, the run is treated like one that never started.
  const int exitCode = run->exitCode->Receive().value_or(platform::kExitCodeNeverStarted);
  if (exitCode != 0) return Fail(RunFailure(failure, exitCode));
  log::Info("{}", kClosingParagraph);
  return {};
}

}  // namespace ondra::corvane
