#include <nlohmann/json.hpp>

#include "base/addresses.h"
#include "base/semver.h"
#include "cmd/plan_commands.h"
#include "cmd/root.h"
#include "cmd/utils.h"
#include "corvane/corvane_action.h"
#include "utils/clean_string.h"
#include "utils/compact_json.h"
#include "utils/exec_tarrow_command.h"
#include "utils/inventory.h"
#include "utils/json_input.h"
#include "utils/log.h"
#include "utils/plan_output.h"
#include "utils/secret_mask.h"

namespace ondra::cmd {
namespace {

// The part of the parameters that the upgrade check reads.
struct hostnameJSON {
  std::string PrimaryHost;
  std::string KxVersion;
};

// ReadText reads a text key; absent and null both read as empty text.
Result<std::string> ReadText(const nlohmann::json& object, const char* key) {
  auto found = object.find(key);
  if (found == object.end() || found->is_null()) return "";
  if (!found->is_string()) return Fail(fmt::format("\"{}\" is not a text", key));
  return found->get<std::string>();
}

Result<hostnameJSON> ReadHostname(const std::string& compact) {
  auto json = utils::DecodeJson(compact);
  if (!json) return Fail(json.error());
  if (!json->is_object()) return Fail("the parameters are not an object");
  auto host = ReadText(*json, "primary_host");
  if (!host) return Fail(host.error());
  auto version = ReadText(*json, "version");
  if (!version) return Fail(version.error());
  return hostnameJSON{std::move(*host), std::move(*version)};
}

hostnameJSON DecodeHostname(const std::string& compact) {
  auto decoded = ReadHostname(compact);
  if (!decoded) log::Fatal("error decoding parameters: {}", decoded.error().message());
  return std::move(*decoded);
}

std::string BracketList(const std::vector<std::string>& items) {
  std::string text = "[";
  for (size_t i = 0; i < items.size(); ++i) text += (i ? " " : "") + items[i];
  return text + "]";
}

// The result line is the last line that mentions "object".
std::string ResultLine(const std::vector<std::string>& lines) {
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    if (it->find("object") != std::string::npos) return *it;
  }
  return "";
}

// The status as it may be shown on one line of a terminal: the tool's own
// text, without colours or line breaks, cut to a readable length.
std::string ShownStatus(std::string_view status) {
  constexpr std::size_t kShown = 80;
  std::string shown = utils::cleanString(status);
  if (shown.size() <= kShown) return shown;
  std::size_t cut = kShown;
  while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
  return shown.substr(0, cut) + "…";
}

Result<> CheckVersion(const std::string& requested, const std::string& installed) {
  auto wanted = SemVer::Parse(requested);
  if (!wanted)
    return FailWrap("invalid requested kx version \"" + requested + "\"", wanted.error());
  auto current = SemVer::Parse(installed);
  if (!current)
    return FailWrap("invalid installed kx version \"" + installed + "\"", current.error());
  if (*wanted > *current) return {};
  log::Info(
      "Upgrading your installation requires a newer version of Kolvex.\n"
      "To upgrade to the newest version in either the leading-edge or LTS release track, ensure "
      "that you are running the latest version of Ondra.\n"
      "You can download the latest version of Ondra from: {}\n",
      addresses::kOndraDownloadPage);
  return Fail("newer kx version required");
}

}  // namespace

// UpgradeCheck asks the primary server, through the project's own summary
// plan, whether the installation can be upgraded to the requested version.
Result<> UpgradeCheck(const utils::PlanParams& params, const std::vector<std::string>& toolArgs) {
  log::Info("Checking for CORVANE installation...");
  utils::InventorylocalInstallation(params.primaryHost);
  if (!toolArgs.empty()) log::Info("Tarrow flags: {}", BracketList(utils::MaskArguments(toolArgs)));
  hostnameJSON hostname = DecodeHostname(params.compact);

  std::vector<std::string> args = {
      "plan",     "run", "installer::get_infra_summary", "-t", hostname.PrimaryHost,
      "--format", "json"};
  args.insert(args.end(), toolArgs.begin(), toolArgs.end());
  const auto secrets = utils::SecretsOfArguments(args);
  auto run = utils::ExecTarrowCommand(args);
  if (!run) return Fail(corvane::RunFailure("corvane upgrade failed", -1));

  std::vector<std::string> lines;
  corvane::LogToolOutput(*run->lines, secrets,
                         [&lines](std::string line) { lines.push_back(std::move(line)); });
  if (const int code = run->exitCode->Receive().value_or(-1); code != 0) {
    return Fail(corvane::RunFailure("corvane upgrade failed", code));
  }

  // The record's texts are masked once decoded: the line may hold a
  // password written with escapes.
  auto summary = utils::FromPlanOutput(ResultLine(lines), secrets);
  if (!summary) log::Fatal("{}", summary.error().message());
  // A result that is not a success carries no installation to judge: its
  // value is whatever the task had when it gave up.
  if (summary->status != "success") {
    return Fail(
        fmt::format("corvane upgrade failed: the summary did not succeed: its result has "
                    "the status \"{}\"",
                    ShownStatus(summary->status)));
  }
  if (summary->value.convert_required) {
    log::Info(
        "Upgrading your installation requires converting its configuration for compatibility "
        "with CORVANE.\nRun ./ondra convert [params.json]\nRefer to Kolvex documentation for more "
        "information.");
    return Fail("conversion required");
  }
  log::Info("Checking for KX version...");
  return CheckVersion(hostname.KxVersion, summary->value.kx_version);
}

Result<> Upgrade(const std::vector<std::string>& args) {
  auto text = getParmsContent(args, "upgrade");
  if (!text) return Fail(text.error());
  auto toolArgs = ParseTarrowArgs();
  auto params = utils::ReadPlanParams(*text);
  if (!params) log::Fatal("Error params isnt a JSON: {}", params.error().message());
  if (auto checked = UpgradeCheck(*params, toolArgs); !checked) return checked;
  return corvane::RunCORVANEAction("upgrade", *params, toolArgs);
}

Command UpgradeCmd() {
  return PlanCommand("upgrade [parameters.json]", "Upgrade KX",
                     "Upgrade KX to a specific version.\nFor more information, see " +
                         std::string(addresses::kModuleUpgradeDoc),
                     Upgrade);
}

}  // namespace ondra::cmd
