/*
 * Builds the plain text of the review screen from the stored answers, one labelled line at a time.
 * Both public functions start from an empty string and hand it to the small helpers, which append
 * a finished line or nothing. An answer that is missing therefore leaves no trace, and the order
 * of the calls is the order on the screen. The installation's lines also depend on the plan's size
 * and options, while the upgrade's depend only on what the data holds.
 */
#include "wizard/components/kx/screens/summary/summaryText.h"

#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace ondra::wizard::screens::summary {
namespace {

using Texts = std::vector<std::string>;

const std::string* Text(const DataStore& data, const char* key) {
  return DataAs<std::string>(data, key);
}

// Treats an answer saved as an empty string like one never given, so that AddLine skips it. With
// Text alone, an empty answer would still print its label.
const std::string* NonEmptyText(const DataStore& data, const char* key) {
  const std::string* text = Text(data, key);
  return text && !text->empty() ? text : nullptr;
}

void AddLine(std::string& out, std::string_view label, const std::string* value) {
  if (value) out += fmt::format("{}{}\n", label, *value);
}

// Only "direct" reads as not air-gapped: any other saved mode, even an empty one, gives "true".
// Without the answer there is no line.
void AddAirGapped(std::string& out, const DataStore& data) {
  if (const std::string* mode = Text(data, "download_mode")) {
    out += fmt::format("Air-gapped installation: {}\n", *mode == "direct" ? "false" : "true");
  }
}

// An empty list shows no line: "Compiler: " with nothing after it would
// read as a compiler without a name.
void AddCompilers(std::string& out, const Texts& hosts) {
  if (hosts.empty()) return;
  out += fmt::format("Compiler{}: {}\n", hosts.size() > 1 ? "s" : "", fmt::join(hosts, ", "));
}

}  // namespace

std::string setInstallSummary(const DataStore& data) {
  std::string out;
  AddLine(out, "Kolvex version: ", Text(data, "version"));
  AddAirGapped(out, data);
  AddLine(out, "Primary server: ", Text(data, "primary_host"));
  if (const Texts* names = DataAs<Texts>(data, "dns_alt_names"); names && !names->empty()) {
    out += fmt::format("DNS alt names: {}\n", fmt::join(*names, ", "));
  }
  const bool disasterRecovery = DataIsTrue(data, "disaster_recovery_enabled");
  if (disasterRecovery) AddLine(out, "Primary server replica: ", Text(data, "replica_host"));
  if (DataIsTrue(data, "sshCredentialsRequired")) {
    AddLine(out, "SSH username: ", NonEmptyText(data, "sshUser"));
    AddLine(out, "SSH key file path: ", NonEmptyText(data, "sshKeyPath"));
  }
  // The node count decides, not the list alone: compilers in the data stay out of the text while
  // the count is below kCompilerNodes.
  const long long nodes = ManagedNodeCount(data);
  if (const Texts* compilers = DataAs<Texts>(data, "compiler_hosts");
      compilers && nodes >= kCompilerNodes) {
    AddCompilers(out, *compilers);
  }
  if (nodes >= kDatabaseNodes) {
    AddLine(out, "Database server: ", NonEmptyText(data, "primary_postgresql_host"));
    // The database replica needs both conditions, the node count and disaster recovery.
    if (disasterRecovery) {
      AddLine(out, "Database server replica: ", NonEmptyText(data, "replica_postgresql_host"));
    }
  }
  return out;
}

// No node count or disaster recovery flag is consulted here; a host shows because its name is
// present and not empty.
std::string setUpgradeSummary(const DataStore& data) {
  std::string out;
  AddLine(out, "Kolvex installed version: ", Text(data, "current_version"));
  AddLine(out, "Upgrade to Kolvex version: ", Text(data, "upgrade_version"));
  AddAirGapped(out, data);
  AddLine(out, "Primary server: ", Text(data, "primary_host"));
  AddLine(out, "Primary server replica: ", NonEmptyText(data, "replica_host"));
  if (const Texts* compilers = DataAs<Texts>(data, "compiler_hosts")) {
    AddCompilers(out, *compilers);
  }
  AddLine(out, "Database server: ", NonEmptyText(data, "primary_postgresql_host"));
  AddLine(out, "Database server replica: ", NonEmptyText(data, "replica_postgresql_host"));
  return out;
}

}  // namespace ondra::wizard::screens::summary
