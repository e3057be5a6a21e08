/*
 * Checks the text behind the summary screen: setInstallSummary and setUpgradeSummary turn a
 * DataStore into "label: value" lines, and ManagedNodeCount reads the node count from text or a
 * number. Install cases start from one full set of answers and apply a Change, so each case states
 * only what differs. Another test sends such answers through the session decoder, to show that a
 * trip through JSON leaves the text as it was. Texts are compared whole, so an extra line or a
 * changed order fails too.
 */
#include "wizard/components/kx/screens/summary/summaryText.h"

#include <gtest/gtest.h>

#include <climits>

#include <functional>
#include <iterator>
#include <vector>

#include "wizard/components/kx/utils/session.h"

namespace ondra::wizard::screens::summary {
namespace {

using Texts = std::vector<std::string>;
using Change = std::function<void(DataStore&)>;

// Every answer an installation can have, for 1,000 nodes without disaster
// recovery; each case changes what it is about.
DataStore InstallAnswers() {
  // The stored types matter, since values sit in std::any: a bare literal would be held as const
  // char* and not as std::string. The node count is text here, as in the session file below.
  return {{"version", std::string("2025.3.1")},
          {"download_mode", std::string("direct")},
          {"primary_host", std::string("p.example")},
          {"dns_alt_names", Texts{"kx.example", "kx"}},
          {"replica_host", std::string("r.example")},
          {"sshCredentialsRequired", true},
          {"sshUser", std::string("admin")},
          {"sshKeyPath", std::string("/keys/id")},
          {"managed_node_count", std::string("1000")},
          {"disaster_recovery_enabled", false},
          {"compiler_hosts", Texts{"c1", "c2"}},
          {"primary_postgresql_host", std::string("db.example")},
          {"replica_postgresql_host", std::string("dbr.example")},
          {"toggled_controls_state", false},
          {"totalSteps", 22},
          {"currentStep", 20}};
}

// Kept apart from kSsh because the "Primary server replica" line goes between the two when
// disaster recovery is on.
const std::string kHead =
    "Kolvex version: 2025.3.1\n"
    "Air-gapped installation: false\n"
    "Primary server: p.example\n"
    "DNS alt names: kx.example, kx\n";
const std::string kSsh =
    "SSH username: admin\n"
    "SSH key file path: /keys/id\n";

// The closure keeps only the pointer, so pass string literals or text that outlives the case. Set
// treats its key the same way.
Change Nodes(const char* count) {
  return [count](DataStore& d) { d["managed_node_count"] = std::string(count); };
}
// The value is stored under exactly the type it is passed with, so text has to be written as
// std::string(...). An existing answer is replaced, and a missing one is added.
Change Set(const char* key, std::any value) {
  return [key, value](DataStore& d) { d[key] = value; };
}
// Runs a, then b, so b wins if both change the same key. Nest calls to combine more than two
// changes, as the case with empty database hosts does.
Change Both(Change a, Change b) {
  return [a, b](DataStore& d) {
    a(d);
    b(d);
  };
}

TEST(InstallSummaryTest, LinesFollowThePlan) {
  struct Case {
    const char* name;
    Change change;
    std::string text;
  };
  // Node count and disaster recovery decide the lines. The compiler line is absent at 1,000 nodes
  // and present at 2,000; the database line is absent at 19,999 and present at 20,000. The
  // database replica needs both 20,000 nodes and disaster recovery, while the primary server
  // replica needs only the latter. Counts such as "20k", " 20000", empty or missing give the same
  // text as 1,000 nodes, but the double 20000.0 counts as 20,000. An empty answer drops its line
  // instead of printing a bare label.
  const Case cases[] = {
      {"1,000 nodes: compilers entered but no line", Nodes("1000"), kHead + kSsh},
      {"2,000 nodes, two compilers", Nodes("2000"), kHead + kSsh + "Compilers: c1, c2\n"},
      {"2,000 nodes, one compiler", Both(Nodes("2000"), Set("compiler_hosts", Texts{"c1"})),
       kHead + kSsh + "Compiler: c1\n"},
      {"2,000 nodes, empty compiler list: no compiler line",
       Both(Nodes("2000"), Set("compiler_hosts", Texts{})), kHead + kSsh},
      {"19,999 nodes: no database server", Nodes("19999"), kHead + kSsh + "Compilers: c1, c2\n"},
      {"20,000 nodes: database server, no replica without disaster recovery", Nodes("20000"),
       kHead + kSsh + "Compilers: c1, c2\nDatabase server: db.example\n"},
      {"20,000 nodes with disaster recovery: both replicas",
       Both(Nodes("20000"), Set("disaster_recovery_enabled", true)),
       kHead + "Primary server replica: r.example\n" + kSsh +
           "Compilers: c1, c2\nDatabase server: db.example\nDatabase server replica: "
           "dbr.example\n"},
      {"disaster recovery below 20,000: no database replica",
       Set("disaster_recovery_enabled", true),
       kHead + "Primary server replica: r.example\n" + kSsh},
      {"20,000 nodes, database hosts empty",
       Both(Both(Nodes("20000"), Set("disaster_recovery_enabled", true)),
            Both(Set("primary_postgresql_host", std::string()),
                 Set("replica_postgresql_host", std::string()))),
       kHead + "Primary server replica: r.example\n" + kSsh + "Compilers: c1, c2\n"},
      {"air-gapped", Set("download_mode", std::string("tarrowhost")),
       "Kolvex version: 2025.3.1\nAir-gapped installation: true\nPrimary server: p.example\n"
       "DNS alt names: kx.example, kx\n" +
           kSsh},
      {"node count not a number", Nodes("20k"), kHead + kSsh},
      {"node count with a blank", Nodes(" 20000"), kHead + kSsh},
      {"node count empty", Nodes(""), kHead + kSsh},
      {"node count missing", [](DataStore& d) { d.erase("managed_node_count"); }, kHead + kSsh},
      {"node count as a loaded number", Set("managed_node_count", 20000.0),
       kHead + kSsh + "Compilers: c1, c2\nDatabase server: db.example\n"},
      {"no SSH credentials asked for", Set("sshCredentialsRequired", false), kHead},
      {"SSH user empty", Set("sshUser", std::string()), kHead + "SSH key file path: /keys/id\n"},
      {"no DNS alt names", Set("dns_alt_names", Texts{}),
       "Kolvex version: 2025.3.1\nAir-gapped installation: false\nPrimary server: p.example\n" +
           kSsh},
      {"nothing answered", [](DataStore& d) { d.clear(); }, ""},
  };
  for (const auto& c : cases) {
    // Built anew for each case, so one case's change can't reach the next.
    DataStore data = InstallAnswers();
    c.change(data);
    EXPECT_EQ(setInstallSummary(data), c.text) << c.name;
  }
}

// A session file read back gives numbers as doubles and lists rebuilt as
// text lists: the summary of a resumed session is the one the user saw.
TEST(InstallSummaryTest, ResumedSessionShowsTheSameSummary) {
  // The JSON leaves out toggled_controls_state and adds p1_compiler_count. Neither is printed, so
  // the two summaries must still be equal.
  auto loaded = session::DecodeSession(
      R"({"version": "2025.3.1", "download_mode": "direct", "primary_host": "p.example",
          "dns_alt_names": ["kx.example", "kx"], "replica_host": "r.example",
          "sshCredentialsRequired": true, "sshUser": "admin", "sshKeyPath": "/keys/id",
          "managed_node_count": "20000", "disaster_recovery_enabled": true,
          "compiler_hosts": ["c1", "c2"], "primary_postgresql_host": "db.example",
          "replica_postgresql_host": "dbr.example", "totalSteps": 22, "currentStep": 20,
          "p1_compiler_count": 2})",
      session::SessionHooks{});
  // Stops the test here on a failed decode, because the result is dereferenced below.
  ASSERT_TRUE(loaded);
  DataStore live = InstallAnswers();
  // Brings the live answers in line with the JSON. With 20,000 nodes and disaster recovery on, the
  // summary has its longest form, including both replica lines.
  live["managed_node_count"] = std::string("20000");
  live["disaster_recovery_enabled"] = true;
  EXPECT_EQ(setInstallSummary(*loaded), setInstallSummary(live));
  // Two empty texts would be equal as well; finding the final line shows that the comparison
  // covered a full summary.
  EXPECT_NE(setInstallSummary(*loaded).find("Database server replica: dbr.example\n"),
            std::string::npos);
}

TEST(UpgradeSummaryTest, ShowsWhatTheDiscoveryFound) {
  // No managed_node_count is stored, yet the compiler and database lines are expected: the upgrade
  // summary goes by which hosts are present, not by the size of the installation.
  const DataStore full{{"current_version", std::string("2024.1.0")},
                       {"upgrade_version", std::string("2025.3.1")},
                       {"download_mode", std::string("tarrowhost")},
                       {"primary_host", std::string("p.example")},
                       {"replica_host", std::string("r.example")},
                       {"compiler_hosts", Texts{"c1"}},
                       {"primary_postgresql_host", std::string("db.example")},
                       {"replica_postgresql_host", std::string("dbr.example")}};
  EXPECT_EQ(setUpgradeSummary(full),
            "Kolvex installed version: 2024.1.0\n"
            "Upgrade to Kolvex version: 2025.3.1\n"
            "Air-gapped installation: true\n"
            "Primary server: p.example\n"
            "Primary server replica: r.example\n"
            "Compiler: c1\n"
            "Database server: db.example\n"
            "Database server replica: dbr.example\n");

  // An empty string, an empty list and an erased key must each drop their line. The air-gapped
  // line stays and turns to false for "direct".
  DataStore bare = full;
  bare["download_mode"] = std::string("direct");
  bare["replica_host"] = std::string();
  bare["compiler_hosts"] = Texts{};
  bare["primary_postgresql_host"] = std::string();
  bare.erase("replica_postgresql_host");
  EXPECT_EQ(setUpgradeSummary(bare),
            "Kolvex installed version: 2024.1.0\n"
            "Upgrade to Kolvex version: 2025.3.1\n"
            "Air-gapped installation: false\n"
            "Primary server: p.example\n");
}

TEST(ManagedNodeCountTest, ReadsDecimalTextOrANumber) {
  struct Case {
    std::any value;
    long long count;
  };
  // One leading sign is accepted, but "+" alone, two signs, exponents and hex read as 0. Overflow
  // gives 0 rather than the nearest limit: -9223372036854775808 fits and is kept, while
  // 9223372036854775808 is one past the largest long long. The double 1e30 is out of range too,
  // where a plain cast would be undefined behaviour. A bool or a list is not taken as a count.
  const Case cases[] = {
      {std::string("2000"), 2000},
      {std::string("+2000"), 2000},
      {std::string("-5"), -5},
      {std::string("2e3"), 0},
      {std::string("0x10"), 0},
      {std::string("99999999999999999999"), 0},
      {std::string("+"), 0},
      {std::string("--5"), 0},
      {std::string("-9223372036854775808"), LLONG_MIN},
      {std::string("9223372036854775808"), 0},
      {1e30, 0},
      {20000.0, 20000},
      {2000, 2000},
      {true, 0},
      {Texts{"2000"}, 0},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // The index names the failing case, since a std::any has no readable printout.
    EXPECT_EQ(ManagedNodeCount({{"managed_node_count", cases[i].value}}), cases[i].count)
        << "case " << i;
  }
  // A missing key gives 0, the same as unreadable text.
  EXPECT_EQ(ManagedNodeCount({}), 0);
}

}  // namespace
}  // namespace ondra::wizard::screens::summary
