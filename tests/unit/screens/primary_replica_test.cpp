#include "wizard/components/kx/screens/primaryReplica/primaryReplica.h"

#include <gtest/gtest.h>

#include "host_screen_checks.h"

namespace ondra::wizard::screens::primaryReplica {
namespace {

const testing::HostScreenTexts kTexts = {"replica_host", "Install - Primary server replica",
                                         "Enter the hostname for your primary server replica:\n",
                                         "kx-replica.example.com", true};

TEST(PrimaryReplica, HostNamesAreCheckedOnEnter) {
  testing::ExpectHostNamesChecked<Model>(NewModel, kTexts);
}

TEST(PrimaryReplica, StoredNameRoundTrip) {
  testing::ExpectStoredNameRoundTrip<Model>(NewModel, kTexts);
}

TEST(PrimaryReplica, Looks) { testing::ExpectLooks<Model>(NewModel, kTexts); }

}  // namespace
}  // namespace ondra::wizard::screens::primaryReplica
