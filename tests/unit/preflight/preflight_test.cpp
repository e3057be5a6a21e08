// The pre-flight check's rules: a parameters file with each fault once and a
// clean one, the SSH key file, and the network steps against loopback ports
// and names that cannot resolve, with a short time limit handed in.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/loopback_listener.h"
#include "support/working_folder.h"
#include "wizard/preflight/preflight.h"

namespace ondra::wizard::preflight {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr std::chrono::milliseconds kShortLimit{300};

// A file the install plan could take, holding a secret that must never be
// shown.
constexpr const char* kSecret = "hunter2-Secret";
std::string CleanFile(const std::string& more = "") {
  return R"({"primary_host":"kx.example.com","replica_host":"kx2.example.com",)"
         R"("version":"2025.8.0","download_mode":"direct","compiler_hosts":["c1.example.com"],)"
         R"("primary_postgresql_host":"db.example.com","dns_alt_names":["puppet.example.com"],)"
         R"("is_trial":false,"managed_node_count":"20000","console_password":")" +
         std::string(kSecret) + "\"" + more + "}";
}

std::vector<const Finding*> Problems(const std::vector<Finding>& findings) {
  std::vector<const Finding*> problems;
  for (const auto& finding : findings) {
    if (finding.status != Status::Ok) problems.push_back(&finding);
  }
  return problems;
}

struct ParamsCase {
  const char* name;
  std::string text;
  Status status;       // of the one problem found
  std::string reason;  // its start
  std::optional<std::vector<std::string>> required{};
};

void PrintTo(const ParamsCase& c, std::ostream* out) { *out << c.name; }

class ParamsFile : public ::testing::TestWithParam<ParamsCase> {};

TEST_P(ParamsFile, FindsItsOneFault) {
  const ParamsCase& c = GetParam();
  auto checked = CheckParams(c.text, "p.json", c.required);
  auto problems = Problems(checked.findings);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0]->status, c.status);
  EXPECT_THAT(problems[0]->reason, StartsWith(c.reason));
  EXPECT_EQ(problems[0]->group, "p.json");
  for (const auto& finding : checked.findings) {
    EXPECT_THAT(finding.reason, ::testing::Not(HasSubstr(kSecret)));
  }
}

const ParamsCase kParamsCases[] = {
    {"NotJson", R"({"primary_host":)", Status::Error, "not JSON: syntax error at line 1"},
    {"NotAnObject", "[1, 2]", Status::Error, "not a JSON object"},
    {"MisspeltKey", CleanFile(R"(,"primary_hots":"x")"), Status::Warning,
     "primary_hots: unknown key; did you mean primary_host?"},
    {"KeyNearNothing", CleanFile(R"(,"colour":"x")"), Status::Warning, "colour: unknown key"},
    {"KeyWithControlBytes", CleanFile(R"(,"a\u001b[2Jb":1)"), Status::Warning,
     "a?[2Jb: unknown key"},
    {"FlagOfText",
     R"({"primary_host":"kx.example.com","version":"2025.8.0","download_mode":"direct","is_trial":"yes"})",
     Status::Error, "is_trial: should be true or false"},
    {"CountNotDigits", CleanFile().replace(CleanFile().find("\"20000\""), 7, "\"20k\""),
     Status::Error, "managed_node_count: should be a text of digits"},
    {"ListOfOneText",
     R"({"primary_host":"kx.example.com","version":"2025.8.0","download_mode":"direct","compiler_hosts":"c1.example.com"})",
     Status::Error, "compiler_hosts: should be a list of texts"},
    {"UnknownDownloadMode",
     R"({"primary_host":"kx.example.com","version":"2025.8.0","download_mode":"usb"})",
     Status::Error, R"(download_mode: should be "direct" or "tarrowhost")"},
    {"NoPrimaryHost", R"({"version":"2025.8.0","download_mode":"direct"})", Status::Error,
     "primary_host: missing; every plan needs it"},
    {"NoVersionForAnyPlan", R"({"primary_host":"kx.example.com","download_mode":"direct"})",
     Status::Warning, "version: missing; the install and upgrade plans need it"},
    {"NoVersionForTheInstallation", R"({"primary_host":"kx.example.com","download_mode":"direct"})",
     Status::Error, "version: missing; the run needs it",
     std::vector<std::string>{"primary_host", "version", "download_mode"}},
    {"ShortHostName", R"({"primary_host":"kx","version":"2025.8.0","download_mode":"direct"})",
     Status::Error, "primary_host: not a fully qualified host name"},
    {"SecretForAHost",
     R"({"primary_host":"hunter2-Secret!","version":"2025.8.0","download_mode":"direct"})",
     Status::Error, "primary_host: not a fully qualified host name"},
    {"BadSecondCompiler",
     R"({"primary_host":"kx.example.com","version":"2025.8.0","download_mode":"direct","compiler_hosts":["c1.example.com","c 2"]})",
     Status::Error, "compiler_hosts: entry 2 is not a fully qualified host name"},
    {"ReplicaOnThePrimary",
     R"({"primary_host":"kx.example.com","replica_host":"KX.example.com","version":"2025.8.0","download_mode":"direct"})",
     Status::Error, "replica_host: the same host as primary_host"},
    {"DatabaseReplicaOnTheDatabase",
     R"({"primary_host":"kx.example.com","primary_postgresql_host":"db.example.com","replica_postgresql_host":"db.example.com","version":"2025.8.0","download_mode":"direct"})",
     Status::Error, "replica_postgresql_host: the same host as primary_postgresql_host"},
    {"ReleaseNotCarried",
     R"({"primary_host":"kx.example.com","version":"1999.1.1","download_mode":"direct"})",
     Status::Error, "version: not a release Ondra carries (2025.8.0"},
};

INSTANTIATE_TEST_SUITE_P(Faults, ParamsFile, ::testing::ValuesIn(kParamsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParamsFileClean, PassesEveryCheckAndListsEachHostOnceWithItsRoles) {
  auto checked = CheckParams(CleanFile(R"(,"replica_postgresql_host":"C1.example.com")"), "p.json",
                             std::nullopt);
  EXPECT_TRUE(Problems(checked.findings).empty());
  for (const auto& finding : checked.findings) {
    EXPECT_THAT(finding.reason, ::testing::Not(HasSubstr(kSecret)));
  }
  // The alternative names are names of the primary, not hosts to reach.
  ASSERT_EQ(checked.hosts.size(), 4u);
  EXPECT_EQ(checked.hosts[0].name, "kx.example.com");
  EXPECT_TRUE(checked.hosts[0].primary);
  EXPECT_EQ(checked.hosts[3].name, "C1.example.com");
  EXPECT_EQ(checked.hosts[3].roles,
            (std::vector<std::string>{"database server replica", "compiler"}));
  EXPECT_FALSE(checked.hosts[3].primary);
}

// Nothing is called fully qualified when there is no host name at all.
TEST(ParamsFileWithoutHosts, ClaimsNothingOfHostNames) {
  auto checked =
      CheckParams(R"({"version":"2025.8.0","download_mode":"direct"})", "p.json", std::nullopt);
  for (const auto& finding : checked.findings) {
    EXPECT_NE(finding.reason, "host names: all fully qualified");
  }
  auto clean = CheckParams(CleanFile(), "p.json", std::nullopt);
  EXPECT_TRUE(std::any_of(clean.findings.begin(), clean.findings.end(), [](const Finding& f) {
    return f.status == Status::Ok && f.reason == "host names: all fully qualified";
  }));
}

TEST(NearestKey, OnlyForASlip) {
  const struct {
    const char* typed;
    const char* nearest;
  } cases[] = {{"primary_hots", "primary_host"},
               {"Primary_Host", "primary_host"},
               {"compiler_host", "compiler_hosts"},
               {"versoin", "version"},
               {"host", ""},
               {"something_else", ""}};
  for (const auto& c : cases) EXPECT_EQ(NearestKey(c.typed), c.nearest) << c.typed;
}

class KeyFile : public testing::WorkingFolder {};

TEST_F(KeyFile, MustBeAPrivateKeyOnlyThisUserReads) {
  namespace fs = std::filesystem;
  const std::string key = "-----BEGIN OPENSSH PRIVATE KEY-----\nb3Blbn\n";
  auto write = [](const std::string& name, const std::string& text, fs::perms mode) {
    std::ofstream(name) << text;
    fs::permissions(name, mode);
  };
  write("good", key, fs::perms::owner_read | fs::perms::owner_write);
  write("open", key,
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
            fs::perms::others_read);
  write("my key", key, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  write("public", "ssh-ed25519 AAAAC3Nza user@host\n", fs::perms::owner_read);
  fs::create_directory("folder");
  const struct {
    const char* path;
    Status status;
    const char* reason;
  } cases[] = {
      {"good", Status::Ok, "SSH key file good: a private key only this user can read"},
      {"open", Status::Error,
       "SSH key file open: open to others (mode 0644); SSH refuses it, run: chmod 600 open"},
      {"my key", Status::Error,
       "SSH key file my key: open to others (mode 0640); SSH refuses it, run: chmod 600 'my key'"},
      {"public", Status::Error, "SSH key file public: does not look like a private key"},
      {"folder", Status::Error, "SSH key file folder: not a regular file"},
      {"missing", Status::Error, "SSH key file missing: not found"},
  };
  for (const auto& c : cases) {
    Request request;
    request.sshKeyPath = c.path;
    auto findings = CheckSshAccess(request);
    ASSERT_EQ(findings.size(), 1u) << c.path;
    EXPECT_EQ(findings[0].status, c.status) << c.path;
    EXPECT_THAT(findings[0].reason, StartsWith(c.reason));
  }
}

TEST(SshAccess, UserByTheWizardsRuleAndThePasswordNeverShown) {
  Request request;
  request.sshUser = "Admin";
  request.sshPassword = true;
  auto findings = CheckSshAccess(request);
  ASSERT_EQ(findings.size(), 2u);
  EXPECT_EQ(findings[0].status, Status::Error);
  EXPECT_EQ(findings[0].reason, "SSH user: not a valid Linux user name");
  EXPECT_EQ(findings[1].reason, "SSH password: given (not shown)");
}

TEST(Network, AListenerAnswersAClosedPortDoesNot) {
  ondra::testing::LoopbackListener listener;
  const int closed = ondra::testing::ClosedPort();
  const Host host{"127.0.0.1", {"compiler"}, false};

  auto open = CheckHost(host, listener.Port(), kShortLimit);
  ASSERT_EQ(open.size(), 2u);
  EXPECT_EQ(open[0].group, "127.0.0.1 (compiler)");
  EXPECT_EQ(open[0].reason, "resolves to 127.0.0.1");
  EXPECT_EQ(open[0].addresses, std::vector<std::string>{"127.0.0.1"});
  EXPECT_EQ(open[1].status, Status::Ok);
  EXPECT_EQ(open[1].reason, "port " + std::to_string(listener.Port()) + " answers");

  auto shut = CheckHost(host, closed, kShortLimit);
  ASSERT_EQ(shut.size(), 2u);
  EXPECT_EQ(shut[1].status, Status::Error);
  // The reason's last part is the system's own wording.
  EXPECT_THAT(shut[1].reason,
              ::testing::StartsWith("nothing answers on port " + std::to_string(closed) + ": "));
}

// The port the tool arguments give ("-t port=2222" makes "--port 2222") is
// the one the check probes.
TEST(Network, ThePortOfTheToolArguments) {
  using Args = std::vector<std::string>;
  struct Case {
    Args args;
    std::optional<int> port;
  };
  const Case cases[] = {
      {{}, std::nullopt},
      {{"--user", "admin"}, std::nullopt},
      {{"--port", "2222"}, 2222},
      {{"--user", "admin", "--port", "2200", "--verbose"}, 2200},
      {{"--port", "2200", "--port", "2201"}, 2201},
      {{"--port"}, std::nullopt},
      {{"--port", "0"}, std::nullopt},
      {{"--port", "65536"}, std::nullopt},
      {{"--port", "22x"}, std::nullopt},
      {{"--user", "--port"}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SshPortOf(c.args), c.port) << ::testing::PrintToString(c.args);
  }
}

TEST(Network, ANameThatCannotResolve) {
  auto findings = CheckHost({"kx.no-such-host.invalid", {"primary server"}, true}, 22, kShortLimit);
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].status, Status::Error);
  EXPECT_THAT(findings[0].reason, StartsWith("does not resolve: "));
}

TEST(Network, EveryHostInTheGivenOrder) {
  ondra::testing::LoopbackListener listener;
  std::vector<Host> hosts = {{"a.invalid", {"compiler"}, false},
                             {"127.0.0.1", {"compiler"}, false},
                             {"b.invalid", {"compiler"}, false}};
  auto findings = CheckHosts(hosts, listener.Port(), kShortLimit);
  std::vector<std::string> groups;
  for (const auto& finding : findings) groups.push_back(finding.group);
  EXPECT_EQ(groups, (std::vector<std::string>{"a.invalid (compiler)", "127.0.0.1 (compiler)",
                                              "127.0.0.1 (compiler)", "b.invalid (compiler)"}));
}

}  // namespace
}  // namespace ondra::wizard::preflight
