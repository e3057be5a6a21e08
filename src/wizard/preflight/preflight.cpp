#include "wizard/preflight/preflight.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <future>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "base/dotenv.h"
#include "platform/directory.h"
#include "platform/files.h"
#include "platform/network.h"
#include "platform/user.h"
#include "utils/check_dependencies.h"
#include "utils/file_system.h"
#include "utils/initialise.h"
#include "utils/is_local.h"
#include "utils/json_input.h"
#include "utils/tproject.h"
#include "wizard/components/kx/screens/version/releases.h"
#include "wizard/components/kx/utils/params.h"
#include "wizard/preflight/login.h"
#include "wizard/utils/validators.h"

namespace ondra::wizard::preflight {
namespace {

constexpr const char* kMachine = "This machine";
constexpr const char* kSshAccess = "SSH access";

// A run writes its records and logs here; below this there is no room for
// them and the tool's own files.
constexpr std::uint64_t kLeastFreeBytes = std::uint64_t{10} << 20;

// How a parameter's value must look to the plans.
enum class Kind { Text, Digits, Flag, TextList };

Kind KindOf(std::string_view key) {
  if (key == "is_trial" || key == "disaster_recovery_enabled") return Kind::Flag;
  if (key == "dns_alt_names" || key == "compiler_hosts") return Kind::TextList;
  if (key == "managed_node_count") return Kind::Digits;
  return Kind::Text;
}

std::string_view KindText(Kind kind) {
  switch (kind) {
    case Kind::Text:
      return "a text";
    case Kind::Digits:
      return "a text of digits";
    case Kind::Flag:
      return "true or false";
    case Kind::TextList:
      return "a list of texts";
  }
  return "";
}

bool HasKind(const nlohmann::json& value, Kind kind) {
  switch (kind) {
    case Kind::Text:
      return value.is_string();
    case Kind::Digits: {
      if (!value.is_string()) return false;
      const auto& text = value.get_ref<const std::string&>();
      return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
      });
    }
    case Kind::Flag:
      return value.is_boolean();
    case Kind::TextList:
      return value.is_array() &&
             std::all_of(value.begin(), value.end(), [](const auto& v) { return v.is_string(); });
  }
  return false;
}

// The keys each plan needs, and which plans need a key.
struct PlanNeeds {
  const char* plan;
  std::vector<std::string> keys;
};

const std::vector<PlanNeeds>& PlansNeeds() {
  static const std::vector<PlanNeeds> needs = {
      {"install", {"primary_host", "version", "download_mode"}},
      {"upgrade", {"primary_host", "version"}},
      {"convert", {"primary_host"}},
      {"backup", {"primary_host"}},
      {"restore", {"primary_host"}},
  };
  return needs;
}

// The host roles of the parameters, in the order the report lists them.
struct Role {
  const char* key;
  const char* name;
};
constexpr std::array<Role, 5> kRoles = {{{"primary_host", "primary server"},
                                         {"replica_host", "primary server replica"},
                                         {"primary_postgresql_host", "database server"},
                                         {"replica_postgresql_host", "database server replica"},
                                         {"compiler_hosts", "compiler"}}};

// Roles that must be held by two different hosts.
constexpr std::array<std::pair<const char*, const char*>, 2> kDistinct = {
    {{"primary_host", "replica_host"}, {"primary_postgresql_host", "replica_postgresql_host"}}};

// An outside key as it may be shown: no byte that could drive the
// terminal, and short.
std::string ShownKey(std::string_view key) {
  constexpr std::size_t kLongest = 40;
  std::string shown;
  for (char c : key.substr(0, kLongest)) {
    auto byte = static_cast<unsigned char>(c);
    shown += byte < 0x20 || byte == 0x7f ? '?' : c;
  }
  if (key.size() > kLongest) shown += "...";
  return shown;
}

// The key file's own path as a word a POSIX shell reads back unchanged.
std::string ShellWord(std::string_view path) {
  const bool plain = !path.empty() && std::all_of(path.begin(), path.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || std::strchr("/._-+~", c) != nullptr;
  });
  if (plain && path.front() != '~') return std::string(path);
  std::string quoted = "'";
  for (char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The command that closes a key file to others, naming the file, unless
// its name holds what no terminal should be sent.
std::string ChmodAdvice(std::string_view path) {
  for (char c : path) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) return "run chmod 600 on it";
  }
  return "run: chmod 600 " + ShellWord(path);
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// The edits (insert, delete, replace, swap two neighbours) from one text to
// the other.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

bool Known(std::string_view key) {
  return std::find(params::kParamKeys.begin(), params::kParamKeys.end(), key) !=
         params::kParamKeys.end();
}

std::string Joined(const std::vector<std::string>& items, std::string_view separator = ", ") {
  std::string text;
  for (const auto& item : items) {
    if (!text.empty()) text += separator;
    text += item;
  }
  return text;
}

std::string Bytes(std::uint64_t bytes) {
  constexpr std::array<const char*, 5> kUnits = {"B", "KB", "MB", "GB", "TB"};
  auto value = static_cast<double>(bytes);
  std::size_t unit = 0;
  while (value >= 1000 && unit + 1 < kUnits.size()) {
    value /= 1000;
    ++unit;
  }
  return unit == 0 ? fmt::format("{} B", bytes) : fmt::format("{:.1f} {}", value, kUnits[unit]);
}

// Collects the findings of one group.
class Findings {
 public:
  explicit Findings(std::string group) : group_(std::move(group)) {}
  void Add(std::string check, Status status, std::string reason) {
    list_.push_back({group_, std::move(check), status, std::move(reason)});
  }
  std::vector<Finding>& list() { return list_; }

 private:
  std::string group_;
  std::vector<Finding> list_;
};

void CheckTool(Findings& out, std::chrono::milliseconds limit) {
  if (!utils::CommandExists("tarrow")) {
    return out.Add("tarrow", Status::Error, utils::TarrowNotInstalledAdvice());
  }
  auto version = utils::SupportedTarrowVersion(limit);
  if (!version) return out.Add("tarrow", Status::Error, version.error().message());
  out.Add("tarrow", Status::Ok, fmt::format("Tarrow {}: a supported version", *version));
}

void CheckProject(Findings& out) {
  utils::WorkingDirectoryPather pather;
  auto state = utils::InspectTarrowProject(pather);
  constexpr const char* kCheck = "project folder";
  if (!state) return out.Add(kCheck, Status::Error, state.error().message());
  switch (*state) {
    case utils::ProjectState::Intact:
      return out.Add(kCheck, Status::Ok, "project folder .TProject: intact");
    case utils::ProjectState::Missing:
      return out.Add(kCheck, Status::Warning,
                     "project folder .TProject: missing; the next run lays it out");
    case utils::ProjectState::Outdated:
      return out.Add(kCheck, Status::Warning,
                     "project folder .TProject: another version; the next run replaces it");
    case utils::ProjectState::Damaged:
      return out.Add(kCheck, Status::Warning,
                     "project folder .TProject: files differ; the next run replaces it");
  }
}

void CheckWorkingFolder(Findings& out) {
  constexpr const char* kCheck = "working folder";
  auto folder = platform::Directory::Open(".");
  // A file that is never closed is removed again when it goes.
  auto probe = folder ? folder->OpenNewFile(".ondra-check-probe", 0600)
                      : Result<platform::OutputFile>(Fail(folder.error()));
  if (!probe) return out.Add(kCheck, Status::Error, "working folder: not writable");
  auto free = platform::AvailableBytes(".");
  if (!free) return out.Add(kCheck, Status::Error, "working folder: " + free.error().message());
  if (*free < kLeastFreeBytes) {
    return out.Add(
        kCheck, Status::Error,
        fmt::format("working folder: only {} free; the records need room", Bytes(*free)));
  }
  out.Add(kCheck, Status::Ok, fmt::format("working folder: writable, {} free", Bytes(*free)));
}

void CheckDotEnv(Findings& out) {
  constexpr const char* kCheck = ".env";
  auto& files = utils::RealFileSystem();
  if (files.NotExist(".env")) return out.Add(kCheck, Status::Ok, ".env: none (it is optional)");
  auto text = files.ReadFile(".env");
  if (!text) return out.Add(kCheck, Status::Error, ".env: cannot be read");
  auto entries = ParseDotEnv(*text);
  if (!entries) return out.Add(kCheck, Status::Error, ".env: " + entries.error().message());
  out.Add(kCheck, Status::Ok, fmt::format(".env: readable, {} settings", entries->size()));
}

// The keys of the object that are known, their values of the right kind.
void CheckKeys(Findings& out, const nlohmann::json& object) {
  bool allKnown = true;
  bool allKinds = true;
  for (const auto& [key, value] : object.items()) {
    if (!Known(key)) {
      allKnown = false;
      std::string nearest = NearestKey(key);
      out.Add("keys", Status::Warning,
              nearest.empty()
                  ? fmt::format("{}: unknown key", ShownKey(key))
                  : fmt::format("{}: unknown key; did you mean {}?", ShownKey(key), nearest));
      continue;
    }
    if (value.is_null()) continue;
    const Kind kind = KindOf(key);
    if (!HasKind(value, kind)) {
      allKinds = false;
      out.Add("types", Status::Error, fmt::format("{}: should be {}", key, KindText(kind)));
    }
  }
  if (object.contains("download_mode") && object["download_mode"].is_string()) {
    const auto& mode = object["download_mode"].get_ref<const std::string&>();
    if (mode != "direct" && mode != "tarrowhost") {
      allKinds = false;
      out.Add("types", Status::Error, R"(download_mode: should be "direct" or "tarrowhost")");
    }
  }
  if (allKnown) out.Add("keys", Status::Ok, "keys: every one known");
  if (allKinds) out.Add("types", Status::Ok, "values: of the types the plans expect");
}

bool Present(const nlohmann::json& object, const std::string& key) {
  auto found = object.find(key);
  return found != object.end() && !found->is_null() &&
         !(found->is_string() && found->get_ref<const std::string&>().empty());
}

void CheckRequired(Findings& out, const nlohmann::json& object,
                   const std::optional<std::vector<std::string>>& requiredKeys) {
  bool complete = true;
  if (requiredKeys) {
    for (const auto& key : *requiredKeys) {
      if (Present(object, key)) continue;
      complete = false;
      out.Add("required keys", Status::Error, fmt::format("{}: missing; the run needs it", key));
    }
  } else {
    std::vector<std::string> seen;
    for (const auto& plan : PlansNeeds()) {
      for (const auto& key : plan.keys) {
        if (Present(object, key) || std::find(seen.begin(), seen.end(), key) != seen.end()) {
          continue;
        }
        seen.push_back(key);
        std::vector<std::string> needing;
        for (const auto& other : PlansNeeds()) {
          if (std::find(other.keys.begin(), other.keys.end(), key) != other.keys.end()) {
            needing.push_back(other.plan);
          }
        }
        complete = false;
        if (needing.size() == PlansNeeds().size()) {
          out.Add("required keys", Status::Error,
                  fmt::format("{}: missing; every plan needs it", key));
        } else {
          out.Add("required keys", Status::Warning,
                  fmt::format("{}: missing; the {} plan{} need{} it", key, Joined(needing, " and "),
                              needing.size() > 1 ? "s" : "", needing.size() > 1 ? "" : "s"));
        }
      }
    }
  }
  if (complete) out.Add("required keys", Status::Ok, "required keys: all present");
}

// The host names of a key's value: one text, or a list's texts.
std::vector<std::string> NamesOf(const nlohmann::json& value) {
  std::vector<std::string> names;
  if (value.is_string()) {
    if (!value.get_ref<const std::string&>().empty()) names.push_back(value.get<std::string>());
  } else if (value.is_array()) {
    for (const auto& item : value) {
      if (item.is_string()) names.push_back(item.get<std::string>());
    }
  }
  return names;
}

std::vector<Host> CheckHostNames(Findings& out, const nlohmann::json& object) {
  std::vector<Host> hosts;
  bool allValid = true;
  auto checkKey = [&](const std::string& key, const char* role) {
    auto found = object.find(key);
    if (found == object.end()) return;
    const auto names = NamesOf(*found);
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (!IsValidFQDN(names[i])) {
        allValid = false;
        out.Add("host names", Status::Error,
                found->is_array()
                    ? fmt::format("{}: entry {} is not a fully qualified host name", key, i + 1)
                    : fmt::format("{}: not a fully qualified host name", key));
        continue;
      }
      if (role == nullptr) continue;
      auto same = std::find_if(hosts.begin(), hosts.end(), [&](const Host& host) {
        return Lower(host.name) == Lower(names[i]);
      });
      if (same == hosts.end()) {
        hosts.push_back({names[i], {}, false});
        same = hosts.end() - 1;
      }
      if (std::find(same->roles.begin(), same->roles.end(), role) == same->roles.end()) {
        same->roles.push_back(role);
      }
      same->primary = same->primary || key == "primary_host";
    }
  };
  for (const auto& role : kRoles) checkKey(role.key, role.name);
  checkKey("dns_alt_names", nullptr);
  // Without a name there is nothing to call fully qualified: the missing
  // primary is told by the required keys.
  if (allValid && !hosts.empty()) {
    out.Add("host names", Status::Ok, "host names: all fully qualified");
  }
  return hosts;
}

void CheckDistinct(Findings& out, const nlohmann::json& object) {
  bool distinct = true;
  for (const auto& [first, second] : kDistinct) {
    auto a = object.find(first);
    auto b = object.find(second);
    if (a == object.end() || b == object.end() || !a->is_string() || !b->is_string()) continue;
    std::string reason = SameHostError(second, b->get_ref<const std::string&>(), first,
                                       a->get_ref<const std::string&>());
    if (reason.empty()) continue;
    distinct = false;
    out.Add("distinct hosts", Status::Error, std::move(reason));
  }
  if (distinct) out.Add("distinct hosts", Status::Ok, "replicas: on hosts of their own");
}

void CheckRelease(Findings& out, const nlohmann::json& object) {
  auto found = object.find("version");
  if (found == object.end() || !found->is_string()) return;
  auto releases = screens::version::LoadReleases();
  if (!releases) return out.Add("release", Status::Error, releases.error().message());
  std::vector<std::string> names;
  for (const auto& release : *releases) names.push_back(release.name);
  const auto& version = found->get_ref<const std::string&>();
  if (std::find(names.begin(), names.end(), version) != names.end()) {
    return out.Add("release", Status::Ok, fmt::format("release {}: carried by Ondra", version));
  }
  out.Add("release", Status::Error,
          fmt::format("version: not a release Ondra carries ({})", Joined(names)));
}

}  // namespace

std::string_view StatusWord(Status status) {
  switch (status) {
    case Status::Ok:
      return "ok";
    case Status::Warning:
      return "warning";
    case Status::Error:
      return "error";
  }
  return "";
}

int Report::Count(Status status) const {
  return static_cast<int>(std::count_if(findings.begin(), findings.end(),
                                        [status](const Finding& f) { return f.status == status; }));
}

std::optional<int> SshPortOf(const std::vector<std::string>& toolArgs) {
  std::optional<int> port;
  for (std::size_t i = 0; i + 1 < toolArgs.size(); ++i) {
    if (toolArgs[i] != "--port") continue;
    const std::string& text = toolArgs[i + 1];
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The last one given wins, as it would for the tool.
    if (error == std::errc() && end == text.data() + text.size() && value >= 1 && value <= 65535) {
      port = value;
    }
  }
  return port;
}

std::string_view DistinctFrom(std::string_view key) {
  for (const auto& [first, second] : kDistinct) {
    if (key == second) return first;
  }
  return {};
}

std::string SameHostError(std::string_view key, std::string_view host, std::string_view otherKey,
                          std::string_view otherHost) {
  if (otherHost.empty() || Lower(otherHost) != Lower(host)) return {};
  return fmt::format("{}: the same host as {}", key, otherKey);
}

std::string KeyFileError(const std::string& path) {
  Request request;
  request.sshKeyPath = path;
  for (const Finding& finding : CheckSshAccess(request)) {
    if (finding.status == Status::Error) return finding.reason;
  }
  return {};
}

std::vector<std::string> KeysNeededBy(std::string_view plan) {
  for (const auto& needs : PlansNeeds()) {
    if (needs.plan == plan) return needs.keys;
  }
  return {};
}

std::vector<Finding> CheckMachine(std::chrono::milliseconds toolLimit) {
  Findings out(kMachine);
  CheckTool(out, toolLimit);
  CheckProject(out);
  CheckWorkingFolder(out);
  CheckDotEnv(out);
  return std::move(out.list());
}

std::string NearestKey(std::string_view key) {
  const std::string lower = Lower(key);
  std::string nearest;
  std::size_t best = std::max<std::size_t>(2, lower.size() / 4) + 1;
  for (std::string_view known : params::kParamKeys) {
    const std::size_t distance = EditDistance(lower, known);
    if (distance < best) {
      best = distance;
      nearest = known;
    }
  }
  return nearest;
}

ParamsCheck CheckParams(std::string_view text, const std::string& group,
                        const std::optional<std::vector<std::string>>& requiredKeys) {
  Findings out(group);
  ParamsCheck result;
  auto decoded = utils::DecodeJson(text);
  if (!decoded) {
    out.Add("json", Status::Error, "not JSON: " + decoded.error().message());
  } else if (!decoded->is_object()) {
    out.Add("json", Status::Error, "not a JSON object");
  } else {
    CheckKeys(out, *decoded);
    CheckRequired(out, *decoded, requiredKeys);
    result.hosts = CheckHostNames(out, *decoded);
    CheckDistinct(out, *decoded);
    CheckRelease(out, *decoded);
  }
  result.findings = std::move(out.list());
  return result;
}

std::vector<Finding> CheckSshAccess(const Request& request) {
  Findings out(kSshAccess);
  if (!request.sshUser.empty()) {
    if (IsValidUsername(request.sshUser)) {
      out.Add("user", Status::Ok, "SSH user " + request.sshUser + ": a valid user name");
    } else {
      out.Add("user", Status::Error, "SSH user: not a valid Linux user name");
    }
  }
  if (request.sshPassword) out.Add("password", Status::Ok, "SSH password: given (not shown)");
  const std::string& path = request.sshKeyPath;
  if (path.empty()) return std::move(out.list());
  const std::string name = "SSH key file " + ShownKey(path);
  auto status = platform::PathStatus(path);
  if (!status) {
    out.Add("key file", Status::Error, name + ": not found");
    return std::move(out.list());
  }
  if (status->type != platform::EntryType::Regular) {
    out.Add("key file", Status::Error, name + ": not a regular file");
    return std::move(out.list());
  }
  auto file = platform::InputFile::Open(path);
  std::array<char, 64> head{};
  auto read = file ? file->Read(head) : Result<std::size_t>(Fail(file.error()));
  if (!read) {
    out.Add("key file", Status::Error, name + ": this user cannot read it");
    return std::move(out.list());
  }
  const std::string_view start(head.data(), *read);
  const bool looksPrivate =
      (start.starts_with("-----BEGIN ") && start.find("PRIVATE KEY-----") != start.npos) ||
      start.starts_with("PuTTY-User-Key-File-");
  if (!looksPrivate) {
    out.Add("key file", Status::Error, name + ": does not look like a private key");
  } else if ((status->permissions & 077) != 0) {
    out.Add("key file", Status::Error,
            fmt::format("{}: open to others (mode {:04o}); SSH refuses it, {}", name,
                        status->permissions, ChmodAdvice(path)));
  } else {
    out.Add("key file", Status::Ok, name + ": a private key only this user can read");
  }
  return std::move(out.list());
}

std::vector<Finding> CheckHost(const Host& host, int port, std::chrono::milliseconds limit,
                               const LoginAccess* access, SessionGate* gate) {
  const std::string group = host.name + " (" + Joined(host.roles) + ")";
  Findings out(group);
  auto addresses = platform::LookupHostWithin(host.name, limit);
  if (!addresses || addresses->empty()) {
    out.Add("resolves", Status::Error,
            "does not resolve: " +
                (addresses ? std::string("no address") : addresses.error().message()));
    return std::move(out.list());
  }
  out.Add("resolves", Status::Ok, "resolves to " + Joined(*addresses));
  out.list().back().addresses = *addresses;
  if (host.primary && utils::IsLocal(host.name)) {
    out.Add("transport", Status::Ok, "this machine: the plans reach it by local transport");
    return std::move(out.list());
  }
  // A log-in takes its turn from the connection on: a connection waiting
  // its turn would count against the server's unauthenticated ones.
  struct Turn {
    SessionGate* gate;
    explicit Turn(SessionGate* g) : gate(g) {
      if (gate != nullptr) gate->Enter();
    }
    ~Turn() {
      if (gate != nullptr) gate->Leave();
    }
  } turn(access != nullptr ? gate : nullptr);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::string reason;
  for (const auto& address : *addresses) {
    auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    auto connection =
        platform::OpenConnectionWithin(address, port, std::max(left, decltype(left)(1)));
    if (connection) {
      out.Add("ssh port", Status::Ok, fmt::format("port {} answers", port));
      if (host.primary) out.Add("transport", Status::Ok, "another machine: reached over SSH");
      if (access != nullptr) {
        CheckLogin(out.list(), group, host.name, std::move(*connection), address, port, *access,
                   limit);
      }
      return std::move(out.list());
    }
    if (reason.empty()) reason = connection.error().message();
  }
  out.Add("ssh port", Status::Error, fmt::format("nothing answers on port {}: {}", port, reason));
  return std::move(out.list());
}

std::vector<Finding> CheckHosts(const std::vector<Host>& hosts, int port,
                                std::chrono::milliseconds limit, const LoginAccess* access,
                                int sessions) {
  SessionGate gate(sessions);
  std::vector<std::future<std::vector<Finding>>> running;
  running.reserve(hosts.size());
  for (const auto& host : hosts) {
    running.push_back(std::async(std::launch::async, [&host, port, limit, access, &gate] {
      return CheckHost(host, port, limit, access, &gate);
    }));
  }
  std::vector<Finding> findings;
  for (auto& one : running) {
    auto part = one.get();
    findings.insert(findings.end(), part.begin(), part.end());
  }
  return findings;
}

// The log-in the run would make: its user (this machine's user's name when
// none is given, as SSH does), its password or key file, and the
// known_hosts the key is compared with.
static LoginAccess AccessOf(const Request& request) {
  LoginAccess access;
  access.user = request.sshUser;
  if (access.user.empty()) {
    auto me = platform::CurrentUser();
    if (me) access.user = me->name;
  }
  access.password = request.sshPasswordText;
  access.keyPath = request.sshKeyPath;
  access.knownHostsPath =
      request.knownHostsPath.empty() ? KnownHostsPath() : request.knownHostsPath;
  ReadKnownHosts(access);
  return access;
}

Report Run(const Request& request) {
  Report report;
  auto add = [&report](std::vector<Finding> part) {
    report.findings.insert(report.findings.end(), part.begin(), part.end());
  };
  if (request.machine) add(CheckMachine(utils::kTarrowVersionLimit));
  std::vector<Host> hosts;
  if (!request.paramsError.empty()) {
    add({{request.paramsName, "file", Status::Error, request.paramsError}});
  } else if (request.params) {
    auto checked = CheckParams(*request.params, request.paramsName, request.requiredKeys);
    add(std::move(checked.findings));
    hosts = std::move(checked.hosts);
  }
  add(CheckSshAccess(request));
  if (request.login && !hosts.empty()) {
    const LoginAccess access = AccessOf(request);
    add(CheckHosts(hosts, request.sshPort, request.limit, &access, request.sessions));
  } else {
    add(CheckHosts(hosts, request.sshPort, request.limit));
  }
  return report;
}

}  // namespace ondra::wizard::preflight
