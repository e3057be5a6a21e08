/*
 * Defines the check command, which gathers options, tool arguments and an optional parameters file
 * into one preflight request, runs it and prints the report. CheckCmd declares the options and
 * names Check as the handler. Check reads the numeric options first, so a bad one ends the command
 * before anything runs, then fills in the SSH access and starts the run through RunWithSpinner.
 * The report goes to standard output as JSON or as lines of text, and a failed report then also
 * becomes the command's error.
 */
#include <charconv>
#include <chrono>
#include <cstdio>
#include <future>
#include <iostream>
#include <optional>

#include <fmt/format.h>

#include "cmd/debug.h"
#include "cmd/root.h"
#include "cmd/utils.h"
#include "platform/console.h"
#include "tui/style/style.h"
#include "tui/widgets/spinner.h"
#include "wizard/preflight/preflight.h"
#include "wizard/preflight/report.h"

namespace ondra::cmd {
namespace {

namespace preflight = wizard::preflight;

// These names are shared by the option table in CheckCmd and the lookups in optionValues, so both
// sides stay in step.
constexpr const char* kJsonOption = "json";
constexpr const char* kPortOption = "ssh-port";
constexpr const char* kNoLoginOption = "no-login";
constexpr const char* kSessionsOption = "sessions";
constexpr const char* kKnownHostsOption = "known-hosts";
constexpr const char* kLimitOption = "time-limit";

// A whole number from the option's text within [least, most], or none.
std::optional<int> WholeNumber(const std::string& text, int least, int most) {
  // from_chars takes no leading space or plus sign, and the end test refuses text left over, as in
  // "22x". A number too large for int sets the error code, so it is refused and not cut down.
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < least || value > most) {
    return std::nullopt;
  }
  return value;
}

Result<std::chrono::milliseconds> LimitOf(const Command& command) {
  auto given = command.optionValues.find(kLimitOption);
  if (given == command.optionValues.end()) return preflight::kNetworkLimit;
  auto seconds = WholeNumber(given->second, 1, 300);
  if (!seconds) return Fail("--time-limit takes a number of seconds from 1 to 300");
  // The upper bound of 300 seconds gives 300000 milliseconds, well within int.
  return std::chrono::milliseconds(*seconds * 1000);
}

Result<int> SessionsOf(const Command& command) {
  auto given = command.optionValues.find(kSessionsOption);
  if (given == command.optionValues.end()) return preflight::kSshSessions;
  auto sessions = WholeNumber(given->second, 1, 256);
  if (!sessions) return Fail("--sessions takes a number from 1 to 256");
  return *sessions;
}

// The port of --ssh-port, else the one the tool arguments give the tool
// ("-t port=2222"), else SSH's own.
Result<int> PortOf(const Command& command, const std::vector<std::string>& toolArgs) {
  auto given = command.optionValues.find(kPortOption);
  if (given == command.optionValues.end()) {
    // The range test below applies only to --ssh-port; a port from the tool arguments is taken as
    // SshPortOf gives it.
    return preflight::SshPortOf(toolArgs).value_or(preflight::kSshPort);
  }
  auto port = WholeNumber(given->second, 1, 65535);
  if (!port) return Fail("--ssh-port takes a port number from 1 to 65535");
  return *port;
}

// The SSH access the plan commands would hand the tool: the values that
// follow --user, --password and --private-key among the tool arguments.
void TakeSshAccess(const std::vector<std::string>& toolArgs, preflight::Request& request) {
  // Stopping one short of the end keeps i + 1 valid, so a flag that comes last with no value is
  // ignored. When a flag is repeated, its last value wins.
  for (std::size_t i = 0; i + 1 < toolArgs.size(); ++i) {
    if (toolArgs[i] == "--user") request.sshUser = toolArgs[i + 1];
    if (toolArgs[i] == "--password") {
      // An empty password counts as none given.
      request.sshPassword = !toolArgs[i + 1].empty();
      request.sshPasswordText = toolArgs[i + 1];
    }
    if (toolArgs[i] == "--private-key") request.sshKeyPath = toolArgs[i + 1];
  }
}

// Runs the check, turning a spinner on the terminal's line until it ends.
preflight::Report RunWithSpinner(const preflight::Request& request, bool spinner) {
  // The async policy matters: a deferred task would never report ready, and the loop below would
  // not end. The task holds request by reference, which is sound because each return waits for it
  // through get().
  auto running = std::async(std::launch::async, [&request] { return preflight::Run(request); });
  if (!spinner) return running.get();
  const auto frames = tui::widgets::DotSpinner();
  const auto interval = std::chrono::milliseconds(1000 / frames.fps);
  // The wait comes before the drawing, so a check that ends within the first interval shows no
  // spinner at all.
  for (std::size_t frame = 0; running.wait_for(interval) != std::future_status::ready; ++frame) {
    std::cout << "\r" << frames.frames[frame % frames.frames.size()] << " Checking..."
              << std::flush;
  }
  // Goes back to the start of the line and erases it, so the report does not begin behind the last
  // frame.
  std::cout << "\r\x1b[K" << std::flush;
  return running.get();
}

Result<> Check(Command& command, const std::vector<std::string>& args) {
  const std::vector<std::string> toolArgs = ParseTarrowArgs();
  auto port = PortOf(command, toolArgs);
  if (!port) return Fail(port.error());
  auto sessions = SessionsOf(command);
  if (!sessions) return Fail(sessions.error());
  auto limit = LimitOf(command);
  if (!limit) return Fail(limit.error());
  preflight::Request request;
  request.sshPort = *port;
  request.sessions = *sessions;
  request.limit = *limit;
  request.login = !command.optionValues.contains(kNoLoginOption);
  if (auto file = command.optionValues.find(kKnownHostsOption);
      file != command.optionValues.end()) {
    request.knownHostsPath = file->second;
  }
  if (!args.empty()) {
    request.paramsName = "Parameters file " + QuotedName(args.front());
    auto content = getParmsContent(args, "check");
    if (content) {
      request.params = std::move(*content);
    } else {
      // A file that cannot be read does not end the command here: its message travels in the
      // request and the check still runs.
      request.paramsError = content.error().message();
    }
  }
  TakeSshAccess(toolArgs, request);

  const bool json = command.optionValues.contains(kJsonOption);
  const bool terminal = platform::IsTerminal(platform::Stream::Out);
  // The spinner shares standard output with the report, so it is left out for JSON, whose document
  // it would spoil, and when the output is not a terminal.
  auto report = RunWithSpinner(request, terminal && !json);
  if (json) {
    std::cout << preflight::ReportJson(report) << std::flush;
  } else {
    const bool colour = terminal && tui::style::ColorProfile() != tui::style::Profile::Ascii;
    // On a terminal a long reason goes on under its start rather than where
    // the terminal would break it.
    const int width = terminal ? platform::GetTerminalSize().width : 0;
    // Output that is not a terminal has width 0 and so takes the unwrapped form, as does a
    // terminal narrower than 40 columns.
    std::cout << (width >= 40 ? preflight::ReportLinesWithin(report, colour, width)
                              : preflight::ReportLines(report, colour))
              << preflight::CountsLine(report) << "\n"
              << std::flush;
  }
  // The report is already printed by now, so the failure adds only a summary, such as "the check
  // found 1 error" or "the check found 2 errors".
  if (report.Failed()) {
    const int errors = report.Count(preflight::Status::Error);
    return Fail(fmt::format("the check found {} error{}", errors, errors == 1 ? "" : "s"));
  }
  return {};
}

}  // namespace

Command CheckCmd() {
  Command check;
  check.use = "check [parameters.json]";
  check.shortDescription = "Check that a run can start";
  check.longDescription =
      "Check what would make an installation or upgrade fail before it starts: Tarrow and its "
      "version, the project folder, the working folder and .env; with a parameters file, its "
      "keys, values and host names, the SSH key file given with --tarrow-arg private-key=PATH, "
      "and for every host, at once, that its name resolves, that an SSH server answers on the SSH "
      "port, that its host key is the one known_hosts holds, that the run's user logs in with the "
      "run's password or key file, that a command runs, and what the host is (its system, cores, "
      "memory and free space). Nothing is changed; no password is shown. The exit status is 1 "
      "when a check fails; warnings do not fail.";
  // At most one argument is allowed, so Check can take args.front() as the parameters file without
  // looking for more.
  check.args = {.minArgs = 0, .maxArgs = 1};
  // For json and no-login, Check tests only whether the option is present and reads no value. The
  // defaults named in these texts are written out by hand and do not follow the preflight
  // constants if those change.
  check.options = {
      {kJsonOption, "", "Print the result as one JSON document"},
      {kPortOption, "PORT",
       "The SSH port to try on every host (default: --tarrow-arg port=PORT, else 22)"},
      {kNoLoginOption, "", "Only try the SSH port of every host; log in to none"},
      {kSessionsOption, "N", "How many hosts to log in to at once (default: 16)"},
      {kLimitOption, "SECONDS", "How long each network step of a host may take (default: 3)"},
      {kKnownHostsOption, "FILE",
       "The known_hosts file host keys are compared with (default: ~/.ssh/known_hosts)"},
  };
  check.preRun = [](Command& self, const std::vector<std::string>&) -> Result<> {
    toggleDebug(self);
    return {};
  };
  check.run = Check;
  return check;
}

}  // namespace ondra::cmd
