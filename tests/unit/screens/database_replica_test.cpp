/*
 * Runs the shared host-name checks on the replica's screen, including the one that compares it
 * with its primary. The checks get the factory, not a model, because they build a fresh screen for
 * each case.
 */
#include "wizard/components/kx/screens/databaseReplica/texts.h"

#include <gtest/gtest.h>

#include "host_screen_checks.h"

namespace ondra::wizard::screens::databaseReplica {
namespace {

using Model = TextFieldStep;

Model NewModel() { return HostNameScreen(kTexts); }

// The last entry names the primary's key: it makes the Init check expect that key in the request,
// right after the replica's own. The true means "ctrl+e" saves before the warning.
const testing::HostScreenTexts kExpected = {"replica_postgresql_host",
                                            "Install - Database",
                                            "Enter the hostname of your database server replica:\n",
                                            "kx-db-replica.example.com",
                                            true,
                                            "primary_postgresql_host"};

TEST(DatabaseReplica, HostNamesAreCheckedOnEnter) {
  testing::ExpectHostNamesChecked<Model>(NewModel, kExpected);
}

TEST(DatabaseReplica, NotOnTheDatabaseServersHost) {
  testing::ExpectDistinctFromItsPrimary<Model>(NewModel, kExpected);
}

TEST(DatabaseReplica, StoredNameRoundTrip) {
  testing::ExpectStoredNameRoundTrip<Model>(NewModel, kExpected);
}

TEST(DatabaseReplica, Looks) { testing::ExpectLooks<Model>(NewModel, kExpected); }

}  // namespace
}  // namespace ondra::wizard::screens::databaseReplica
