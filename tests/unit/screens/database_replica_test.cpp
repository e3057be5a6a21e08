#include "wizard/components/kx/screens/databaseReplica/databaseReplica.h"

#include <gtest/gtest.h>

#include "host_screen_checks.h"

namespace ondra::wizard::screens::databaseReplica {
namespace {

const testing::HostScreenTexts kTexts = {"replica_postgresql_host", "Install - Database",
                                         "Enter the hostname of your database server replica:\n",
                                         "kx-db-replica.example.com", true};

TEST(DatabaseReplica, HostNamesAreCheckedOnEnter) {
  testing::ExpectHostNamesChecked<Model>(NewModel, kTexts);
}

TEST(DatabaseReplica, StoredNameRoundTrip) {
  testing::ExpectStoredNameRoundTrip<Model>(NewModel, kTexts);
}

TEST(DatabaseReplica, Looks) { testing::ExpectLooks<Model>(NewModel, kTexts); }

}  // namespace
}  // namespace ondra::wizard::screens::databaseReplica
