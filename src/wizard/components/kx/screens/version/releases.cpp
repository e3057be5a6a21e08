/*
 * Supplies the list of releases the wizard offers and judges an installed version against them.
 * LoadReleases takes the embedded list through DecodeReleases, or a built-in pair when there is
 * none. IsNewerRelease and UnreadableInstalled work on version texts alone and agree on the odd
 * cases: an empty installed version is accepted, an unreadable one is not.
 */
#include "wizard/components/kx/screens/version/releases.h"

#include <fmt/format.h>

#include "base/semver.h"
#include "embedded/ondra_release_list.h"
#include "utils/clean_string.h"
#include "utils/json_input.h"

namespace ondra::wizard::screens::version {

namespace {

constexpr const char* kReleaseFile = "versions.json";

// The text under key, empty when absent; an error for any other type.
Result<std::string> OptionalText(const nlohmann::json& record, const char* key, size_t index) {
  auto it = record.find(key);
  if (it == record.end()) return std::string();
  if (!it->is_string()) return Fail(fmt::format("release {}: \"{}\" is not text", index + 1, key));
  return it->get<std::string>();
}

}  // namespace

// A release that does not parse is never newer, whatever is installed. With nothing installed,
// each readable release counts as newer. Otherwise the comparison is strict: 2023.8.0 is newer
// than 2021.7.9 but not than itself.
bool IsNewerRelease(std::string_view installed, std::string_view release) {
  Result<SemVer> offered = SemVer::Parse(release);
  if (!offered) return false;
  if (installed.empty()) return true;
  Result<SemVer> current = SemVer::Parse(installed);
  return current && *offered > *current;
}

std::string UnreadableInstalled(std::string_view installed) {
  // An empty answer means there is nothing to object to.
  if (installed.empty() || SemVer::Parse(installed)) return "";
  constexpr std::size_t kShown = 64;
  std::string shown = utils::cleanString(installed);
  if (shown.size() > kShown) {
    // Steps back over UTF-8 continuation bytes so no character is split: if a three-byte character
    // starts at byte 63, the cut moves from 64 to 63 and drops it whole.
    std::size_t cut = kShown;
    while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
    shown = shown.substr(0, cut) + "…";
  }
  return fmt::format(
      "The installed Kolvex version \"{}\" does not read as a version: no release can be told "
      "newer, so none is offered as an upgrade.",
      shown);
}

// One bad entry fails the whole list. Messages count entries from 1, and the order of the array is
// kept.
Result<std::vector<Release>> DecodeReleases(std::string_view text) {
  Result<nlohmann::json> decoded = utils::DecodeJson(text);
  if (!decoded) return Fail("release list: " + decoded.error().message());
  if (!decoded->is_array()) return Fail("release list: not a JSON array");
  std::vector<Release> releases;
  for (size_t i = 0; i < decoded->size(); ++i) {
    const nlohmann::json& record = (*decoded)[i];
    if (!record.is_object()) return Fail(fmt::format("release {}: not a JSON object", i + 1));
    Result<std::string> name = OptionalText(record, "name", i);
    if (!name) return Fail(name.error().message());
    // A missing name and an empty one both end here; a missing date or label is merely left empty.
    if (name->empty()) return Fail(fmt::format("release {}: no \"name\"", i + 1));
    Result<std::string> date = OptionalText(record, "release_date", i);
    if (!date) return Fail(date.error().message());
    Result<std::string> label = OptionalText(record, "label", i);
    if (!label) return Fail(label.error().message());
    releases.push_back({std::move(*name), std::move(*date), std::move(*label)});
  }
  // A screen without rows would save an empty release on "enter".
  if (releases.empty()) return Fail("release list: no releases");
  return releases;
}

std::vector<Release> FallbackReleases() {
  return {{"2023.8.0", "August 2024", "latest"}, {"2021.7.9", "August 2024", "long-term support"}};
}

Result<std::vector<Release>> LoadReleases() {
  auto text = embedded::files::Find(kReleaseFile);
  // Only an absent list leads to the fallback. One that is present but malformed is returned as an
  // error.
  if (!text) return FallbackReleases();
  return DecodeReleases(*text);
}

}  // namespace ondra::wizard::screens::version
