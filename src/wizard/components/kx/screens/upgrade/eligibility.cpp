/*
 * Decides whether any offered release is newer than the installed one, and lets the discovery
 * record be written to the session as JSON. CheckEligibility leaves the comparison to
 * version::IsNewerRelease and parses each text it compares separately, just to log the unreadable
 * ones.
 */
#include "wizard/components/kx/screens/upgrade/eligibility.h"

#include <mutex>

#include "base/semver.h"
#include "utils/log.h"
#include "wizard/components/kx/utils/session_json.h"

namespace ondra::wizard::screens::upgrade {

namespace {

// The rule itself logs nothing: the check says once, at error level, which
// text it could not read.
void LogUnreadable(std::string_view text, std::string_view what) {
  auto parsed = SemVer::Parse(text);
  if (!parsed) {
    log::Error("error parsing the {} release as a version: {}", what, parsed.error().message());
  }
}

}  // namespace

Eligibility CheckEligibility(std::string_view installed,
                             const std::vector<version::Release>& releases) {
  // This test comes first, so an empty list wins even when the installed release is empty too.
  if (releases.empty()) return Eligibility::CannotUpgrade;
  if (installed.empty()) return Eligibility::GoOn;
  LogUnreadable(installed, "installed");
  for (const auto& release : releases) {
    LogUnreadable(release.name, "offered");
    // The first newer release settles it; names after it are neither compared nor logged.
    if (version::IsNewerRelease(installed, release.name)) return Eligibility::GoOn;
  }
  return Eligibility::CannotUpgrade;
}

nlohmann::json DetailsToJson(const details& record) {
  return nlohmann::json{{"kx_version", record.kx_version},
                        {"primary_host", record.primary_host},
                        {"replica_host", record.replica_host},
                        {"compilers", record.compilers},
                        {"primary_postgresql_host", record.primary_postgresql_host},
                        {"replica_postgresql_host", record.replica_postgresql_host},
                        {"convert_required", record.convert_required}};
}

void RegisterDetailsEncoder() {
  // The flag is shared by all callers, so repeated or concurrent calls register the encoder once.
  static std::once_flag once;
  std::call_once(once, [] { session::RegisterJsonEncoder<details>(DetailsToJson); });
}

}  // namespace ondra::wizard::screens::upgrade
