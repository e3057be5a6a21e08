/*
 * Checks how an installed version is weighed against a list of releases, and how the discovery
 * record is turned into JSON. The fixture diverts the log into a string, so each table row checks
 * both the verdict and whether a parse error was logged. A separate test encodes one partly filled
 * record and compares the whole JSON object.
 */
#include "wizard/components/kx/screens/upgrade/eligibility.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/case_text.h"
#include "utils/log.h"
#include "wizard/components/kx/utils/session_json.h"

namespace ondra::wizard::screens::upgrade {
namespace {

using version::Release;

const std::vector<Release> kCarried = {{"2025.8.0", "January 2026", "latest"},
                                       {"2023.8.8", "August 2024", "long-term support"},
                                       {"2021.7.9", "July 2022", ""}};

struct EligibilityCase {
  const char* name;
  const char* installed;
  std::vector<Release> releases;
  Eligibility expected;
  bool logsError;
};
void PrintTo(const EligibilityCase& c, std::ostream* os) {
  *os << c.name << " " << ondra::testing::CaseText(c.installed);
}

class EligibilityTable : public ::testing::TestWithParam<EligibilityCase> {
 protected:
  // The writer holds a pointer to this fixture, so TearDown has to put stdout back before the
  // fixture is destroyed.
  void SetUp() override {
    log::UseWriter([this](std::string_view text) { log_ += text; });
  }
  void TearDown() override { log::UseStdout(); }
  std::string log_;
};

TEST_P(EligibilityTable, ANewerCarriedReleaseIsNeeded) {
  const EligibilityCase& c = GetParam();
  EXPECT_EQ(CheckEligibility(c.installed, c.releases), c.expected);
  if (c.logsError) {
    EXPECT_THAT(log_, ::testing::HasSubstr("error parsing the"));
  } else {
    EXPECT_EQ(log_, "");
  }
}

// Rows copy kCarried while this array is initialised, so kCarried must stay above it. The patch
// rows tell numeric order from text order: 2023.8.10 is newer than 2023.8.9, though as text "10"
// sorts before "9". An empty installed version is older than the carried releases and logs
// nothing, while an unreadable one gives CannotUpgrade and logs an error.
const EligibilityCase kCases[] = {
    {"NewestInstalled", "2025.8.0", kCarried, Eligibility::CannotUpgrade, false},
    {"OneNewer", "2023.8.8", kCarried, Eligibility::GoOn, false},
    {"NumericPatchOrder",
     "2023.8.10",
     {{"2023.8.9", "", ""}, {"2023.8.2", "", ""}},
     Eligibility::CannotUpgrade,
     false},
    {"NumericPatchOrderNewer", "2023.8.9", {{"2023.8.10", "", ""}}, Eligibility::GoOn, false},
    {"PreReleaseIsOlder", "2025.8.0-rc1", kCarried, Eligibility::GoOn, false},
    {"MissingSegmentsAreZero", "2025.8", kCarried, Eligibility::CannotUpgrade, false},
    {"EmptyInstalled", "", kCarried, Eligibility::GoOn, false},
    {"EmptyList", "2021.1.0", {}, Eligibility::CannotUpgrade, false},
    {"EmptyListEmptyInstalled", "", {}, Eligibility::CannotUpgrade, false},
    {"UnparsableInstalledIsNewerThanNone", "unknown build", kCarried, Eligibility::CannotUpgrade,
     true},
    {"UnparsableReleaseIsNotNewer",
     "2023.8.8",
     {{"next", "", ""}, {"2021.7.9", "", ""}},
     Eligibility::CannotUpgrade,
     true},
    {"NothingReadable", "bad", {{"worse", "", ""}}, Eligibility::CannotUpgrade, true},
};

INSTANTIATE_TEST_SUITE_P(Discovery, EligibilityTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Hosts left unset must appear as empty strings, not be dropped, because the whole object is
// compared.
TEST(DiscoveryDetails, TheSessionFileKeepsTheRecordUnderItsPlanKeys) {
  RegisterDetailsEncoder();
  details record;
  record.kx_version = "2023.8.8";
  record.primary_host = "p.example.com";
  record.compilers = {"c1.example.com"};
  record.convert_required = true;
  auto json = session::ToJson(std::any(record));
  ASSERT_TRUE(json.has_value());
  EXPECT_EQ(*json, nlohmann::json::parse(R"({"kx_version":"2023.8.8","primary_host":"p.example.com",
      "replica_host":"","compilers":["c1.example.com"],"primary_postgresql_host":"",
      "replica_postgresql_host":"","convert_required":true})"));
}

}  // namespace
}  // namespace ondra::wizard::screens::upgrade
