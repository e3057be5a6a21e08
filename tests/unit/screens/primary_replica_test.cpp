/*
 * Runs the shared host name checks on the replica's screen, whose answer is kept under
 * replica_host. The checks receive NewModel itself, not a model, along with the key and texts in
 * kExpected.
 */
#include "wizard/components/kx/screens/primaryReplica/texts.h"

#include <gtest/gtest.h>

#include "host_screen_checks.h"

namespace ondra::wizard::screens::primaryReplica {
namespace {

using Model = TextFieldStep;

Model NewModel() { return HostNameScreen(kTexts); }

// Filled by position, so the values must keep the order of HostScreenTexts.
const testing::HostScreenTexts kExpected = {"replica_host",
                                            "Install - Primary server replica",
                                            "Enter the hostname for your primary server replica:\n",
                                            "kx-replica.example.com",
                                            true,
                                            "primary_host"};

TEST(PrimaryReplica, HostNamesAreCheckedOnEnter) {
  testing::ExpectHostNamesChecked<Model>(NewModel, kExpected);
}

// The primary's answer is found under the last key in kExpected, "primary_host".
TEST(PrimaryReplica, NotOnThePrimarysHost) {
  testing::ExpectDistinctFromItsPrimary<Model>(NewModel, kExpected);
}

TEST(PrimaryReplica, StoredNameRoundTrip) {
  testing::ExpectStoredNameRoundTrip<Model>(NewModel, kExpected);
}

TEST(PrimaryReplica, Looks) { testing::ExpectLooks<Model>(NewModel, kExpected); }

}  // namespace
}  // namespace ondra::wizard::screens::primaryReplica
