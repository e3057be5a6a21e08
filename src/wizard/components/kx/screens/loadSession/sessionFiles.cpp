/*
 * Finds the sessions that can be resumed and decides where each one leads. ListSessions puts the
 * last session ahead of the records, which ListRecords filters, sorts and cuts to the limit after
 * ScanFolder has read the folder. Later, ResumeRecord reads the destination from a record's path,
 * while ResumeLastSession reads it from the stored answers. Failures to read the folder travel up
 * as a Result.
 */
#include "wizard/components/kx/screens/loadSession/sessionFiles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>

namespace ondra::wizard::screens::loadSession {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kJsonSuffix = ".json";

struct Found {
  std::string fileName;
  fs::file_time_type modified;
};

// File names within one folder are unique, so the name settles equal times and no two entries
// compare as equal.
bool NewerFirst(const Found& a, const Found& b) {
  if (a.modified != b.modified) return a.modified > b.modified;
  return a.fileName < b.fileName;
}

Result<std::vector<Found>> ScanFolder(const std::string& folder) {
  std::error_code ec;
  std::vector<Found> found;
  fs::directory_iterator it(folder, ec);
  if (ec) return Fail(fmt::format("error reading folder {}: {}", folder, ec.message()));
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (!IsRecordName(name)) continue;
    // Kept apart from ec, so one bad entry is skipped without failing the whole scan.
    std::error_code entryError;
    if (!it->is_regular_file(entryError)) continue;
    auto modified = it->last_write_time(entryError);
    if (entryError) continue;  // vanished or unreadable since the listing
    found.push_back({std::move(name), modified});
  }
  // A failed increment also makes the iterator equal to the end, so only ec tells a broken listing
  // from a finished one.
  if (ec) return Fail(fmt::format("error reading folder {}: {}", folder, ec.message()));
  return found;
}

// Gives "upgrade" for "./data/a_upgrade_b.json", but "install.json" for "a_install.json", as only
// "_" ends a part. The result points into path's characters and must not outlive them.
std::string_view SecondPart(std::string_view path) {
  auto first = path.find('_');
  if (first == std::string_view::npos) return {};
  auto rest = path.substr(first + 1);
  return rest.substr(0, rest.find('_'));
}

bool KnownWorkflow(const std::string& name) {
  return name == kInstallWorkflow || name == kUpgradeWorkflow;
}

}  // namespace

bool IsRecordName(std::string_view fileName) {
  return fileName.size() > kJsonSuffix.size() && fileName.ends_with(kJsonSuffix);
}

Result<std::vector<SessionEntry>> ListRecords(const std::string& folder) {
  std::error_code ec;
  if (!fs::exists(folder, ec)) return std::vector<SessionEntry>{};
  auto found = ScanFolder(folder);
  if (!found) return Fail(found.error());
  auto keep = std::min(found->size(), kMaxRecords);
  // Only the first keep entries need ordering: of 25 files the newest 10 are sorted to the front,
  // and of 3 files all 3 are.
  std::partial_sort(found->begin(), found->begin() + static_cast<std::ptrdiff_t>(keep),
                    found->end(), NewerFirst);
  std::vector<SessionEntry> records;
  for (std::size_t i = 0; i < keep; ++i) {
    const auto& name = (*found)[i].fileName;
    // IsRecordName has ensured the suffix is there, so the subtraction cannot wrap. "a.json" is
    // shown as "a" and loaded from "./data/a.json".
    records.push_back({name.substr(0, name.size() - kJsonSuffix.size()), folder + "/" + name});
  }
  return records;
}

bool LastSessionExists() {
  std::error_code ec;
  return fs::is_regular_file(kLastSessionPath, ec);
}

Result<std::vector<SessionEntry>> ListSessions() {
  std::vector<SessionEntry> entries;
  if (LastSessionExists()) entries.push_back({kLastSessionName, kLastSessionPath});
  auto records = ListRecords(kRecordsFolder);
  if (!records) return Fail(records.error());
  entries.insert(entries.end(), records->begin(), records->end());
  return entries;
}

Resume ResumeRecord(std::string_view path) {
  auto kind = SecondPart(path);
  if (kind == "install") return {kInstallWorkflow, true};
  if (kind == "upgrade" || kind == "convert") return {kUpgradeWorkflow, false};
  return {};
}

Resume ResumeLastSession(const DataStore& loaded) {
  const auto* workflow = DataAs<std::string>(loaded, "workflow");
  if (!workflow || !KnownWorkflow(*workflow)) return {};
  const auto* trial = DataAs<bool>(loaded, "is_trial");
  // The count matters by its presence, not its value, so a stored 0 counts as planned while a
  // false "is_trial" does not. Both number types are tried because a resumed session holds the
  // count as a double.
  bool planned = (trial && *trial) || DataAs<double>(loaded, "p1_compiler_count") ||
                 DataAs<int>(loaded, "p1_compiler_count");
  return {*workflow, planned};
}

}  // namespace ondra::wizard::screens::loadSession
