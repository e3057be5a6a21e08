#include "wizard/components/kx/screens/summary/summaryText.h"

#include <charconv>
#include <cmath>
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

const std::string* NonEmptyText(const DataStore& data, const char* key) {
  const std::string* text = Text(data, key);
  return text && !text->empty() ? text : nullptr;
}

bool IsTrue(const DataStore& data, const char* key) {
  const bool* flag = DataAs<bool>(data, key);
  return flag && *flag;
}

void AddLine(std::string& out, std::string_view label, const std::string* value) {
  if (value) out += fmt::format("{}{}\n", label, *value);
}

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

long long ParseCount(std::string_view text) {
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  if (text.empty() || text.front() < '0' || text.front() > '9') return 0;
  long long count = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (error != std::errc() || end != text.data() + text.size()) return 0;
  return negative ? -count : count;
}

long long WholeNumber(double number) {
  constexpr double kLimit = 9.2e18;
  if (!std::isfinite(number) || std::fabs(number) >= kLimit) return 0;
  return static_cast<long long>(number);
}

}  // namespace

long long ManagedNodeCount(const DataStore& data) {
  auto it = data.find("managed_node_count");
  if (it == data.end()) return 0;
  const std::any& value = it->second;
  if (const auto* text = std::any_cast<std::string>(&value)) return ParseCount(*text);
  if (const auto* number = std::any_cast<double>(&value)) return WholeNumber(*number);
  if (const auto* number = std::any_cast<int>(&value)) return *number;
  if (const auto* number = std::any_cast<long long>(&value)) return *number;
  return 0;
}

std::string setInstallSummary(const DataStore& data) {
  std::string out;
  AddLine(out, "Kolvex version: ", Text(data, "version"));
  AddAirGapped(out, data);
  AddLine(out, "Primary server: ", Text(data, "primary_host"));
  if (const Texts* names = DataAs<Texts>(data, "dns_alt_names"); names && !names->empty()) {
    out += fmt::format("DNS alt names: {}\n", fmt::join(*names, ", "));
  }
  const bool disasterRecovery = IsTrue(data, "disaster_recovery_enabled");
  if (disasterRecovery) AddLine(out, "Primary server replica: ", Text(data, "replica_host"));
  if (IsTrue(data, "sshCredentialsRequired")) {
    AddLine(out, "SSH username: ", NonEmptyText(data, "sshUser"));
    AddLine(out, "SSH key file path: ", NonEmptyText(data, "sshKeyPath"));
  }
  const long long nodes = ManagedNodeCount(data);
  if (const Texts* compilers = DataAs<Texts>(data, "compiler_hosts");
      compilers && nodes >= kCompilerNodes) {
    AddCompilers(out, *compilers);
  }
  if (nodes >= kDatabaseNodes) {
    AddLine(out, "Database server: ", NonEmptyText(data, "primary_postgresql_host"));
    if (disasterRecovery) {
      AddLine(out, "Database server replica: ", NonEmptyText(data, "replica_postgresql_host"));
    }
  }
  return out;
}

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
