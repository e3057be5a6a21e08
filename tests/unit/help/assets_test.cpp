/*
 * Checks the help pages built into the program, both as stored data and as text. Asset looks a
 * name up in the embedded store and inflates it; AssetFrom does the same with a store handed in,
 * which lets the fixture supply nested names and damaged data. The table of pages at the top is
 * the reference: the store must hold exactly those names, and the content checks walk through it
 * page by page.
 */
#include "wizard/components/kx/helpScreens/assets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "base/addresses.h"
#include "embedded/ondra_help_assets.h"

namespace ondra::wizard::helpScreens {
namespace {

// Every screen's help page, by the name the screen asks for.
const std::set<std::string> kPages = {
    "installType.md",
    "loadsession.md",
    "trialLicense.md",
    "managingNodes.md",
    "disasterRecovery.md",
    "P1Compilers.md",
    "P1Summary.md",
    "version.md",
    "versionUpgrade.md",
    "direct_download.md",
    "upgradeType.md",
    "sshCredentials.md",
    "sshCredentialsUpgrade.md",
    "primary.md",
    "primaryReplica.md",
    "database.md",
    "databaseReplica.md",
    "compilers.md",
    "summary.md",
    "summaryUpgrade.md",
    "installTarrow.md",
    "installTarrowUpgrade.md",
    "primaryUpgrade.md",
    "convertUpgrade.md",
    "convertUpgradeSuccess.md",
};

TEST(HelpAssetTest, EveryPageInflatesToMarkdownUnderAHeading) {
  for (const auto& name : kPages) {
    SCOPED_TRACE(name);
    auto page = Asset(name);
    ASSERT_TRUE(page) << page.error().message();
    EXPECT_TRUE(page->starts_with("## ")) << page->substr(0, 40);
    EXPECT_TRUE(page->ends_with("\n"));
    // The stored form really is compressed, not the text itself.
    EXPECT_NE(*embedded::help::Find(name), *page);
  }
}

// Fails in both directions, for a page without an entry in kPages and for an entry without a page,
// so the two have to change together.
TEST(HelpAssetTest, CarriesExactlyTheScreensPages) {
  std::set<std::string> carried;
  for (auto name : AssetNames()) carried.emplace(name);
  EXPECT_EQ(carried, kPages);
}

TEST(HelpAssetTest, InstallTypePageHasItsSize) {
  auto page = Asset("installType.md");
  ASSERT_TRUE(page);
  // Counts inflated bytes, so an edit that changes the length of this page has to change the
  // number as well.
  EXPECT_EQ(page->size(), 632u);
}

// Lookup is case-sensitive, and the message repeats the caller's spelling, backslash included. An
// empty name leaves two blanks in a row.
TEST(HelpAssetTest, UnknownNamesAreNotFoundAsTheCallerWroteThem) {
  const std::map<std::string, std::string> cases = {
      {"nope.md", "Asset nope.md not found"},
      {"InstallType.md", "Asset InstallType.md not found"},
      {"sub\\version.md", "Asset sub\\version.md not found"},
      {"", "Asset  not found"},
  };
  for (const auto& [name, message] : cases) {
    auto page = Asset(name);
    ASSERT_FALSE(page) << name;
    EXPECT_EQ(page.error().message(), message);
  }
}

// A store holding one good page under a nested name and two damaged ones.
class StoreTest : public ::testing::Test {
 protected:
  // Takes the compressed bytes of a real page. The garbage entry lacks a gzip header, while the
  // halved one starts correctly and breaks off, so reading fails at two different stages.
  void SetUp() override {
    good_ = std::string(*embedded::help::Find("primary.md"));
    store_ = {{"sub/primary.md", good_},
              {"garbage.md", "this is not gzip at all"},
              {"cut.md", good_.substr(0, good_.size() / 2)}};
  }
  // The function refers to this fixture and returns views into store_, so it must not outlive the
  // test. It looks at the map on each call and therefore also sees entries a test adds later.
  AssetStore Store() const {
    return [this](std::string_view name) -> std::optional<std::string_view> {
      auto found = store_.find(std::string(name));
      if (found == store_.end()) return std::nullopt;
      return found->second;
    };
  }
  std::string good_;
  std::map<std::string, std::string> store_;
};

TEST_F(StoreTest, BackslashesLookUpTheSlashName) {
  auto page = AssetFrom(Store(), "sub\\primary.md");
  ASSERT_TRUE(page) << page.error().message();
  EXPECT_EQ(*page, *Asset("primary.md"));
}

TEST_F(StoreTest, DamagedDataIsAReadErrorNamingTheAsset) {
  for (const std::string name : {"garbage.md", "cut.md"}) {
    auto page = AssetFrom(Store(), name);
    ASSERT_FALSE(page) << name;
    // The prefix ends at "gzip: " because the reason that follows may differ between the two kinds
    // of damage.
    const std::string prefix =
        "Asset " + name + " can't read by error: Read \"" + name + "\": gzip: ";
    EXPECT_TRUE(page.error().message().starts_with(prefix)) << page.error().message();
  }
}

// The two names differ on purpose: the outer one is what the caller wrote, the quoted one is the
// slash form used for the lookup.
TEST_F(StoreTest, ReadErrorQuotesTheLookedUpName) {
  store_["sub/bad.md"] = "xx";
  auto page = AssetFrom(Store(), "sub\\bad.md");
  ASSERT_FALSE(page);
  EXPECT_TRUE(page.error().message().starts_with(
      "Asset sub\\bad.md can't read by error: Read \"sub/bad.md\": "))
      << page.error().message();
}

// Web addresses in the pages must be the program's own, never made up.
TEST(HelpAssetTest, LinksOnlyToTheProgramsAddresses) {
  const std::set<std::string> known = {addresses::kModuleRepository,  addresses::kModuleInstallDoc,
                                       addresses::kModuleUpgradeDoc,  addresses::kModuleConvertDoc,
                                       addresses::kOndraDownloadPage, addresses::kDownloadServer,
                                       addresses::kDocumentationSite, addresses::kTarrowInstallDoc};
  // Without this count the test would also pass if the search found no address at all.
  int links = 0;
  for (const auto& name : kPages) {
    const std::string page = *Asset(name);
    for (auto at = page.find("http"); at != std::string::npos; at = page.find("http", at + 1)) {
      // An address ends at the bracket closing a Markdown link, at '>' or at white space.
      // Everything starting with "http" is checked, even the bare word in running text.
      const auto end = page.find_first_of(") \n>", at);
      const std::string address = page.substr(at, end - at);
      EXPECT_TRUE(known.contains(address)) << name << ": " << address;
      ++links;
    }
  }
  EXPECT_GT(links, 0);
}

// Example host names are written as code spans in double backticks.
TEST(HelpAssetTest, ExampleHostNamesAreDoubleBacktickSpans) {
  for (const auto& name : kPages) {
    const std::string page = *Asset(name);
    for (auto at = page.find(".example.com"); at != std::string::npos;
         at = page.find(".example.com", at + 1)) {
      // Takes the nearest double backticks on either side of the match. For
      // "``node1.example.com``" they are at 0 and 19, and the span is the 17 characters from
      // position 2.
      const auto open = page.rfind("``", at);
      const auto close = page.find("``", at);
      ASSERT_NE(open, std::string::npos) << name;
      ASSERT_NE(close, std::string::npos) << name;
      const std::string span = page.substr(open + 2, close - open - 2);
      // A blank, newline or backtick in between means that the host name does not stand alone in
      // its span, or that the two marks belong to different spans.
      EXPECT_EQ(span.find_first_of(" \n`"), std::string::npos) << name << ": " << span;
    }
  }
}

}  // namespace
}  // namespace ondra::wizard::helpScreens
