#include "wizard/components/kx/utils/params.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <map>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "support/working_folder.h"
#include "wizard/common/progressBar.h"

namespace ondra::wizard::params {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using Texts = std::vector<std::string>;

// The data a run screen receives for a production installation with every
// optional part, plus the keys that never become parameters.
DataStore RunData() {
  return {{"download_mode", std::string("direct")},
          {"version", std::string("2025.3.1")},
          {"replica_host", std::string("replica.example")},
          {"primary_postgresql_host", std::string("db.example")},
          {"replica_postgresql_host", std::string("dbr.example")},
          {"primary_host", std::string("primary.example")},
          {"dns_alt_names", Texts{"kx.example", "kx"}},
          {"console_password", std::string("Ab1@cD2#")},
          {"compiler_hosts", Texts{"c1", "c2"}},
          {"is_trial", false},
          {"managed_node_count", std::string("20000")},
          {"disaster_recovery_enabled", true},
          {"sshUser", std::string("admin")},
          {"sshPassword", std::string("ssh-secret")},
          {"totalSteps", 7},
          {"config", std::map<std::string, std::string>{{"OndraLog", "x.log"}}}};
}

TEST(BuildParamMapTest, TakesOnlyParameterKeysOfTheThreeKinds) {
  const ParamMap params = BuildParamMap(RunData());
  const ParamMap expected{
      {"compiler_hosts", Texts{"c1", "c2"}},
      {"console_password", std::string("Ab1@cD2#")},
      {"disaster_recovery_enabled", true},
      {"dns_alt_names", Texts{"kx.example", "kx"}},
      {"download_mode", std::string("direct")},
      {"is_trial", false},
      {"managed_node_count", std::string("20000")},
      {"primary_host", std::string("primary.example")},
      {"primary_postgresql_host", std::string("db.example")},
      {"replica_host", std::string("replica.example")},
      {"replica_postgresql_host", std::string("dbr.example")},
      {"version", std::string("2025.3.1")},
  };
  EXPECT_EQ(params, expected);
}

TEST(BuildParamMapTest, EmptyAndOtherValuesAreLeftOut) {
  struct Case {
    const char* name;
    std::any value;
  };
  const Case cases[] = {
      {"empty text", std::string()},
      {"empty list", Texts{}},
      {"number", 2000},
      {"number from a loaded session", 2000.0},
      {"list of any", std::vector<std::any>{std::string("c1")}},
      {"no value", std::any()},
      {"character pointer", "c1"},
  };
  for (const auto& c : cases) {
    DataStore data{{"compiler_hosts", c.value}, {"managed_node_count", c.value}};
    EXPECT_TRUE(BuildParamMap(data).empty()) << c.name;
  }
}

TEST(BuildParamMapTest, FalseIsKeptLikeTrue) {
  const ParamMap params = BuildParamMap({{"is_trial", false}, {"disaster_recovery_enabled", true}});
  EXPECT_EQ(params, (ParamMap{{"disaster_recovery_enabled", true}, {"is_trial", false}}));
}

TEST(CreateParamsJSONTest, CompactByteOrderedWithoutTheRecordOnlyKeys) {
  ParamMap params = BuildParamMap(RunData());
  EXPECT_EQ(createParamsJSON(params),
            R"({"compiler_hosts":["c1","c2"],"console_password":"Ab1@cD2#",)"
            R"("dns_alt_names":["kx.example","kx"],"download_mode":"direct",)"
            R"("primary_host":"primary.example","primary_postgresql_host":"db.example",)"
            R"("replica_host":"replica.example","replica_postgresql_host":"dbr.example",)"
            R"("version":"2025.3.1"})");
  for (const char* key : {"is_trial", "managed_node_count", "disaster_recovery_enabled"}) {
    EXPECT_FALSE(params.contains(key)) << key << " is still in the map";
  }
  EXPECT_TRUE(params.contains("version"));
}

TEST(CreateParamsJSONTest, TextsAreEscaped) {
  ParamMap params{{"primary_host", std::string("a\"b\\c\n")}, {"version", std::string("é")}};
  EXPECT_EQ(createParamsJSON(params), R"({"primary_host":"a\"b\\c\n","version":"é"})");
}

TEST(CreateParamsJSONTest, InvalidTextIsReportedByKeyNeverByValue) {
  const std::string secret = "S3cr3t\xff@pw";
  ParamMap params{{"console_password", secret}, {"primary_host", std::string("h")}};
  ::testing::internal::CaptureStderr();
  const std::string text = createParamsJSON(params);
  const std::string printed = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(text, "");
  EXPECT_EQ(printed,
            "error encoding parameters: the value of \"console_password\" is not valid UTF-8\n");
  EXPECT_THAT(printed, Not(HasSubstr("S3cr3t")));
}

TEST(CreateParamsJSONTest, InvalidTextInAListIsReportedToo) {
  ParamMap params{{"compiler_hosts", Texts{"c1", "c\xc3"}}};
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(createParamsJSON(params), "");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "error encoding parameters: the value of \"compiler_hosts\" is not valid UTF-8\n");
}

using SaveParamsFileTest = ondra::testing::WorkingFolder;

TEST_F(SaveParamsFileTest, RecordHoldsWhatThePlanTextLeavesOut) {
  ParamMap params = BuildParamMap(RunData());
  const std::string path = "data/success_install_20260122_105230.json";
  ASSERT_TRUE(saveParamsFile(params, path));
  const std::string text = createParamsJSON(params);
  EXPECT_EQ(ReadFile(path),
            "{\n"
            "\t\"compiler_hosts\": [\n"
            "\t\t\"c1\",\n"
            "\t\t\"c2\"\n"
            "\t],\n"
            "\t\"console_password\": \"Ab1@cD2#\",\n"
            "\t\"disaster_recovery_enabled\": true,\n"
            "\t\"dns_alt_names\": [\n"
            "\t\t\"kx.example\",\n"
            "\t\t\"kx\"\n"
            "\t],\n"
            "\t\"download_mode\": \"direct\",\n"
            "\t\"is_trial\": false,\n"
            "\t\"managed_node_count\": \"20000\",\n"
            "\t\"primary_host\": \"primary.example\",\n"
            "\t\"primary_postgresql_host\": \"db.example\",\n"
            "\t\"replica_host\": \"replica.example\",\n"
            "\t\"replica_postgresql_host\": \"dbr.example\",\n"
            "\t\"version\": \"2025.3.1\"\n"
            "}");
  EXPECT_THAT(text, Not(HasSubstr("is_trial")));
  EXPECT_EQ(Permissions("data"), 0700u);
  EXPECT_EQ(Permissions(path), 0600u);
}

TEST_F(SaveParamsFileTest, AbsentAndEmptyAnswersHaveNoKey) {
  DataStore data = RunData();
  data.erase("replica_host");
  data["dns_alt_names"] = Texts{};
  data["primary_postgresql_host"] = std::string();
  ASSERT_TRUE(saveParamsFile(BuildParamMap(data), "data/fail_install_1.json"));
  const std::string file = ReadFile("data/fail_install_1.json");
  EXPECT_THAT(file, Not(HasSubstr("\"replica_host\"")));
  EXPECT_THAT(file, Not(HasSubstr("dns_alt_names")));
  EXPECT_THAT(file, Not(HasSubstr("\"primary_postgresql_host\"")));
  EXPECT_THAT(file, HasSubstr("\"replica_postgresql_host\": \"dbr.example\""));
}

// The termination handler may have recorded the run as failed already; the
// record of the run's end must not replace it.
TEST_F(SaveParamsFileTest, NonEmptyFileOfThatNameIsKept) {
  Write("data/fail_install_1.json", "first record");
  ASSERT_TRUE(saveParamsFile(BuildParamMap(RunData()), "data/fail_install_1.json"));
  EXPECT_EQ(ReadFile("data/fail_install_1.json"), "first record");
}

#ifndef _WIN32
// Only this user's own regular file is a record written first: whatever else
// holds the name is replaced by the record, and what a link leads to is left
// as it was. (Links and owners as POSIX has them.)
TEST_F(SaveParamsFileTest, OnlyThisUsersOwnFileCountsAsTheRecord) {
  struct Case {
    const char* name;
    void (*plant)(const std::string& path);
    bool skipUnlessRoot;
  };
  const Case cases[] = {
      {"link to a non-empty file",
       [](const std::string& path) {
         Write("elsewhere.json", "not the record");
         std::filesystem::create_directories("data");
         std::filesystem::create_symlink("../elsewhere.json", path);
       },
       false},
      {"link to a missing file",
       [](const std::string& path) {
         std::filesystem::create_directories("data");
         std::filesystem::create_symlink("../elsewhere.json", path);
       },
       false},
      {"another user's file",
       [](const std::string& path) {
         Write(path, "planted");
         ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.skipUnlessRoot && ::geteuid() != 0) continue;
    std::filesystem::remove_all("data");
    std::filesystem::remove("elsewhere.json");
    const std::string path = "data/fail_install_1.json";
    c.plant(path);
    ASSERT_TRUE(saveParamsFile({{"version", std::string("v")}}, path));
    EXPECT_FALSE(std::filesystem::is_symlink(path));
    EXPECT_EQ(ReadFile(path), "{\n\t\"version\": \"v\"\n}");
    EXPECT_EQ(Permissions(path), 0600u);
    if (std::filesystem::exists("elsewhere.json")) {
      EXPECT_EQ(ReadFile("elsewhere.json"), "not the record");
    }
  }
}
#endif

TEST_F(SaveParamsFileTest, EmptyFileOfThatNameIsReplaced) {
  Write("data/fail_install_1.json", "");
  ASSERT_TRUE(saveParamsFile({{"version", std::string("v")}}, "data/fail_install_1.json"));
  EXPECT_EQ(ReadFile("data/fail_install_1.json"), "{\n\t\"version\": \"v\"\n}");
  EXPECT_EQ(Permissions("data/fail_install_1.json"), 0600u);
}

TEST_F(SaveParamsFileTest, UnwritableFolderIsAnErrorToShow) {
  Write("data", "a file where the folder should be");
  auto saved = saveParamsFile(BuildParamMap(RunData()), "data/success_install_1.json");
  ASSERT_FALSE(saved);
  EXPECT_THAT(saved.error().message(), HasSubstr("error saving parameters file: "));
  EXPECT_THAT(saved.error().message(), Not(HasSubstr("Ab1@cD2#")));
  EXPECT_EQ(ReadFile("data"), "a file where the folder should be");
}

TEST(ToDataStoreTest, ProgressEstimateSeesTheParameterMap) {
  ProgressBar bar;
  bar.CalculateTotalProgress(ToDataStore(BuildParamMap(RunData())));
  const int withEverything = ProgressBar::kBaseSteps + ProgressBar::kDatabaseSteps +
                             ProgressBar::kReplicaSteps + ProgressBar::kDatabaseReplicaSteps +
                             2 * ProgressBar::kStepsPerCompiler;
  EXPECT_EQ(bar.TotalProgress(), withEverything);

  const DataStore data = ToDataStore({{"is_trial", true}, {"version", std::string("v")}});
  EXPECT_EQ(*DataAs<bool>(data, "is_trial"), true);
  EXPECT_EQ(*DataAs<std::string>(data, "version"), "v");
}

std::chrono::system_clock::time_point LocalTime(int year, int month, int day, int hour, int minute,
                                                int second) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

TEST(RunRecordTest, NamedByRunStartTimeAndOutcome) {
  const auto start = LocalTime(2026, 1, 22, 10, 52, 30);
  const std::string name = RunFileName("install", start);
  EXPECT_EQ(name, "install_20260122_105230.json");
  EXPECT_EQ(RunRecordPath(RunOutcome::kFailed, name), "data/fail_install_20260122_105230.json");
  EXPECT_EQ(RunRecordPath(RunOutcome::kSucceeded, name),
            "data/success_install_20260122_105230.json");
  EXPECT_EQ(RunFileName("upgrade", LocalTime(2024, 12, 31, 9, 5, 1)),
            "upgrade_20241231_090501.json");
}

}  // namespace
}  // namespace ondra::wizard::params
