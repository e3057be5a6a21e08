/*
 * Checks the predicates that decide, from the answers saved so far, whether a workflow step
 * applies. A table pairs each store with the five results expected of it, and one loop runs the
 * five predicates over every row; two smaller tests cover the SSH key and conversion predicates.
 * The predicates take nothing but the store, so rows do not depend on each other. Much of the
 * table sits on edges: a count one below a limit, a missing key, a value of the wrong type.
 */
#include "wizard/components/kx/workflows/conditions.h"

#include <gtest/gtest.h>

#include <string>

namespace ondra::wizard::workflows {
namespace {

using Text = std::string;

// One store per row, and what each condition makes of it.
struct Row {
  const char* name;
  DataStore data;
  // The rows fill these by position, so their order must match both the initialisers and the
  // checks in the loop.
  bool compilers, calculation, replica, database, databaseReplica;
};

TEST(Conditions, ReadTheStoreAsTheStepsNeed) {
  // Neighbouring rows pin the limits: 1999 gives no compilers and 2000 does, while 19999 gives no
  // database and 20000 does. A missing database name differs from an empty one: with 20000 nodes
  // and a replica, the first expects a database replica and the second does not. The double
  // 20000.0 counts like the text "20000".
  const Row rows[] = {
      {"empty store", {}, false, false, false, false, false},
      {"try-out wins over everything",
       {{"is_trial", true},
        {"managed_node_count", Text("20000")},
        {"compilerCalculation", true},
        {"disaster_recovery_enabled", true}},
       false,
       false,
       false,
       false,
       false},
      {"is_trial as text is not the try-out",
       {{"is_trial", Text("true")}, {"managed_node_count", Text("2000")}},
       true,
       false,
       false,
       false,
       false},
      {"1999 nodes", {{"managed_node_count", Text("1999")}}, false, false, false, false, false},
      {"2000 nodes", {{"managed_node_count", Text("2000")}}, true, false, false, false, false},
      {"20000 nodes, replica, no database named",
       {{"managed_node_count", Text("20000")}, {"disaster_recovery_enabled", true}},
       true,
       false,
       true,
       true,
       true},
      {"20000 nodes, replica, empty database name",
       {{"managed_node_count", Text("20000")},
        {"disaster_recovery_enabled", true},
        {"primary_postgresql_host", Text("")}},
       true,
       false,
       true,
       true,
       false},
      {"19999 nodes with replica",
       {{"managed_node_count", Text("19999")}, {"disaster_recovery_enabled", true}},
       true,
       false,
       true,
       false,
       false},
      {"count that is not a number",
       {{"managed_node_count", Text("lots")}, {"compilerCalculation", true}},
       false,
       true,
       false,
       false,
       false},
      {"count from a resumed session",
       {{"managed_node_count", 20000.0}},
       true,
       false,
       false,
       true,
       false},
      {"flags that are not booleans",
       {{"managed_node_count", Text("2000")},
        {"compilerCalculation", Text("true")},
        {"disaster_recovery_enabled", 1}},
       true,
       false,
       false,
       false,
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(NotTrialWithCompilers(row.data), row.compilers);
    EXPECT_EQ(NotTrialCalculatingCompilers(row.data), row.calculation);
    EXPECT_EQ(NotTrialWithReplica(row.data), row.replica);
    EXPECT_EQ(NotTrialWithDatabase(row.data), row.database);
    EXPECT_EQ(NotTrialWithDatabaseReplica(row.data), row.databaseReplica);
  }
}

TEST(Conditions, KeyBrowsingNeedsCredentialsAndTheWholeLabel) {
  // Both keys are needed: the label alone or the flag alone is refused, and so is the shorter text
  // "Browse directories".
  const DataStore browse = {{"sshCredentialsRequired", true}, {"sshCredType", Text(kBrowseForKey)}};
  EXPECT_TRUE(BrowsingForKey(browse));
  EXPECT_FALSE(BrowsingForKey({{"sshCredType", Text(kBrowseForKey)}}));
  EXPECT_FALSE(BrowsingForKey(
      {{"sshCredentialsRequired", true}, {"sshCredType", Text("Browse directories")}}));
  EXPECT_FALSE(BrowsingForKey({{"sshCredentialsRequired", true}}));
  EXPECT_TRUE(SshCredentialsRequired(browse));
  EXPECT_FALSE(SshCredentialsRequired({{"sshCredentialsRequired", Text("yes")}}));
}

TEST(Conditions, ConversionIsOnlyTheBooleanTrue) {
  EXPECT_TRUE(ConversionRequired({{"convert_required", true}}));
  EXPECT_FALSE(ConversionRequired({{"convert_required", Text("true")}}));
  // A store without the key already counts as needing no conversion; the flag need not be saved as
  // false.
  EXPECT_TRUE(NoConversionRequired({}));
  EXPECT_FALSE(NoConversionRequired({{"convert_required", true}}));
}

}  // namespace
}  // namespace ondra::wizard::workflows
