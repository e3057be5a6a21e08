/*
 * Checks when the inventory file for a local installation is written, replaced or removed, which
 * depends on whether the primary host is this machine. InventorylocalInstallation hands no result
 * to the tests, so they look at the file and the log after it. createInventoryFile is also called
 * directly, to leave a file behind as an earlier run would. The last test covers IsLocal on its
 * own.
 */
#include "utils/inventory.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/directory.h"
#include "platform/network.h"
#include "unit/runner/simulator_env.h"
#include "utils/is_local.h"

namespace ondra::utils {
namespace {

namespace fs = std::filesystem;

class InventoryTest : public testing_support::SimulatorEnv {
 protected:
  // A file that cannot be opened reads as empty text.
  static std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static std::optional<std::string> Params(const std::string& host) { return host; }
};

TEST_F(InventoryTest, ThisMachineGetsAPrivateInventory) {
  auto fqdn = platform::Fqdn();
  ASSERT_TRUE(fqdn.has_value());
  InventorylocalInstallation(Params(*fqdn));

  ASSERT_TRUE(fs::exists(kInventoryPath));
  EXPECT_EQ(ReadFile(kInventoryPath),
            "---\ngroups:\n  - name: kolvex-nodes\n    targets:\n      - name: " + *fqdn +
                "\n        config:\n          transport: local\n");
  EXPECT_EQ(platform::PathStatus(kInventoryPath)->permissions, 0600u);
  // Nothing but the inventory is left in the folder (no temporary file).
  EXPECT_EQ(std::distance(fs::directory_iterator(".TProject"), fs::directory_iterator()), 1);
}

TEST_F(InventoryTest, AnotherHostRemovesAnEarlierInventory) {
  ASSERT_TRUE(createInventoryFile("old-host").has_value());
  ASSERT_TRUE(fs::exists(kInventoryPath));
  // The .invalid domain is reserved and never names a real machine, so this host cannot be the
  // local one.
  InventorylocalInstallation(Params("host.invalid"));
  EXPECT_FALSE(fs::exists(kInventoryPath));
}

TEST_F(InventoryTest, NoPrimaryHostOnlyRemoves) {
  ASSERT_TRUE(createInventoryFile("old-host").has_value());
  InventorylocalInstallation(std::nullopt);
  EXPECT_FALSE(fs::exists(kInventoryPath));
}

TEST_F(InventoryTest, WriteFailureIsLoggedAndTheRunGoesOn) {
  fs::remove_all(".TProject");
  auto fqdn = platform::Fqdn();
  ASSERT_TRUE(fqdn.has_value());
  EXPECT_FALSE(createInventoryFile(*fqdn).has_value());
  // The same failure must not stop this call; the log is where it shows.
  InventorylocalInstallation(Params(*fqdn));
  EXPECT_NE(Log().find("error writing inventory file"), std::string::npos) << Log();
}

TEST_F(InventoryTest, RewritingReplacesTheWholeFile) {
  ASSERT_TRUE(createInventoryFile("a-much-longer-host-name.example").has_value());
  // The second name is much shorter, so writing over the old text without cutting it off would
  // leave the tail of the first.
  ASSERT_TRUE(createInventoryFile("b").has_value());
  EXPECT_EQ(ReadFile(kInventoryPath), InventoryText("b"));
}

TEST(IsLocal, KnowsThisMachine) {
  auto fqdn = platform::Fqdn();
  ASSERT_TRUE(fqdn.has_value());
  EXPECT_TRUE(IsLocal(*fqdn));
  auto hostname = platform::Hostname();
  ASSERT_TRUE(hostname.has_value());
  EXPECT_TRUE(IsLocal(*hostname));
  EXPECT_FALSE(IsLocal("host.invalid"));
  EXPECT_FALSE(IsLocal(""));
}

}  // namespace
}  // namespace ondra::utils
