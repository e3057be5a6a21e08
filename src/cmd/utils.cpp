/*
 * Holds the steps the commands share before and around a plan run. A command built by PlanCommand
 * gets PreRun as its hook, and its run function reads the parameters file with getParmsContent,
 * turns the user's extra flags into tool arguments with ParseTarrowArgs and passes both on, as
 * RunPlanFromFile does for the corvane plans. Failures travel back as Result values, while the
 * system's own detail about a file goes to the debug log.
 */
#include "cmd/utils.h"

#include <iostream>
#include <string_view>

#include <fmt/format.h>

#include "base/dotenv.h"
#include "cmd/debug.h"
#include "cmd/tarrow_screens.h"
#include "corvane/corvane_action.h"
#include "platform/environment.h"
#include "tui/style/style.h"
#include "utils/check_dependencies.h"
#include "utils/file_system.h"
#include "utils/initialise.h"
#include "utils/log.h"

namespace ondra::cmd {
namespace {

// Editors on Windows may start a UTF-8 file with a byte-order mark; it is no
// part of the parameters and must not reach the tool inside --params.
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

std::string QuotedName(std::string_view name) {
  std::string quoted = "\"";
  for (char c : name) {
    // Where char is signed, the bytes of non-ASCII UTF-8 text are negative and would pass the test
    // for values below 0x20; the cast keeps them as they are.
    auto byte = static_cast<unsigned char>(c);
    // The backslash is escaped as well as the quote, so a name that really holds the four
    // characters \x0a is shown as \\x0a and cannot be taken for a line feed, which is shown as
    // \x0a.
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20 || byte == 0x7f) {
      quoted += fmt::format("\\x{:02x}", byte);
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

void LoadDotEnv() {
  auto text = utils::RealFileSystem().ReadFile(".env");
  if (!text) {
    log::Debug("Error loading .env file. {}", text.error().message());
    return;
  }
  auto entries = ParseDotEnv(*text);
  if (!entries) {
    log::Debug("Error loading .env file. {}", entries.error().message());
    return;
  }
  // Reached only when the whole text has parsed, so a file with one bad entry sets no variable at
  // all.
  for (const auto& [name, value] : *entries) platform::SetEnv(name, value, false);
}

void LogInit() { log::Init(); }

Result<> PreRunWizard(Command& command, const std::vector<std::string>&) {
  toggleDebug(command);
  if (auto result = utils::InitialiseProject(); !result) {
    return FailWrap("error initialising project", result.error());
  }
  return {};
}

Result<> PreRun(Command& command, const std::vector<std::string>&) {
  toggleDebug(command);
  // The tool's lines go to this console: colours only where it shows them.
  corvane::SetToolColours(tui::style::ColorProfile() != tui::style::Profile::Ascii);
  LendTarrowScreens();
  // A plan that cannot run is a job not done, whatever the user chose.
  if (!utils::CheckDependencies(GlobalFlags().forceTarrow)) return Fail("Tarrow is not installed");
  if (auto supported = utils::CheckTarrowVersion(); !supported) return supported;
  // Comes last, so a missing or refused tool ends the hook before the project is initialised.
  if (auto result = utils::InitialiseProject(); !result) {
    return FailWrap("error initialising project", result.error());
  }
  return {};
}

Result<std::string> getParmsContent(const std::vector<std::string>& args,
                                    std::string_view command) {
  if (args.empty()) {
    return Fail(fmt::format(
        "no arguments provided: name the parameters file (a JSON object of the answers, such as "
        "a record the wizard keeps under data/), as in: ondra {} parameters.json",
        command));
  }
  const std::string& path = args.front();
  utils::FileSystem& files = utils::RealFileSystem();
  // Asked before reading so that a missing file gets its own message; a file that exists but
  // cannot be read falls to the error further down.
  if (auto missing = files.NotExistError(path)) {
    log::Debug("{}: {}", "file does not exist", missing->message());
    return Fail("file does not exist: " + QuotedName(path));
  }
  auto content = files.ReadFile(path);
  if (!content) {
    log::Debug("{}: {}", "error reading file", content.error().message());
    return Fail("error reading file " + QuotedName(path));
  }
  if (content->starts_with(kUtf8ByteOrderMark)) content->erase(0, kUtf8ByteOrderMark.size());
  return content;
}

std::vector<std::string> ParseTarrowArgs(const std::vector<std::string>& values) {
  std::vector<std::string> args;
  for (const auto& value : values) {
    // An empty value is skipped without a warning, since it would otherwise become a bare "--".
    if (value.empty()) continue;
    auto first = value.find('=');
    if (first == 0) {
      // "=x" would hand the tool a bare "--", its end-of-options marker.
      log::Warning("Invalid flag: =… (a name must come before \"=\")");
    } else if (first == std::string::npos) {
      args.push_back("--" + value);
    } else if (value.find('=', first + 1) == std::string::npos) {
      args.push_back("--" + value.substr(0, first));
      // For "x=" this is an empty string and is still pushed, so the tool receives --x followed by
      // an empty argument.
      args.push_back(value.substr(first + 1));
    } else {
      // The value may be a password that holds "=": only the name is shown.
      log::Warning("Invalid flag: {}=… (only one \"=\" is allowed)", value.substr(0, first));
    }
  }
  return args;
}

std::vector<std::string> ParseTarrowArgs() { return ParseTarrowArgs(GlobalFlags().tarrowArgs); }

void waitForEnter() {
  std::cout << "Press ENTER to continue." << std::endl;
  std::string ignored;
  // At the end of standard input this returns at once, so a closed input does not hold the program
  // here.
  std::getline(std::cin, ignored);
}

}  // namespace ondra::cmd

namespace ondra::cmd {

Command PlanCommand(std::string use, std::string shortDescription, std::string longDescription,
                    Result<> (*run)(const std::vector<std::string>&)) {
  Command command;
  command.use = std::move(use);
  command.shortDescription = std::move(shortDescription);
  command.longDescription = std::move(longDescription);
  command.preRun = PreRun;
  command.argumentNeeded = true;
  // The lambda adapts the plain function to the command's run signature; the Command itself is not
  // passed on.
  command.run = [run](Command&, const std::vector<std::string>& args) { return run(args); };
  return command;
}

Result<> RunPlanFromFile(const std::string& action, const std::vector<std::string>& args) {
  // The action doubles as the command name in the usage hint: for "backup" the message ends with
  // "ondra backup parameters.json".
  auto params = getParmsContent(args, action);
  if (!params) return Fail(params.error());
  return corvane::RunCORVANEAction(action, *params, ParseTarrowArgs());
}

}  // namespace ondra::cmd
