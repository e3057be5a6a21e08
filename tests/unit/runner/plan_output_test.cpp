/*
 * Checks how a line of plan output becomes one record, and how a line is written for the plan log.
 * FromPlanOutput takes an array holding exactly one record; broken JSON, wrong types and any other
 * number of records give an error that does not repeat the line. When secrets are passed in, they
 * are masked after decoding, so the way the JSON was escaped makes no difference. PlanLogLine is
 * tested apart from that, on a line with terminal codes.
 */
#include "utils/plan_output.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <re2/re2.h>

#include "utils/secret_mask.h"

namespace ondra::utils {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

TEST(FromPlanOutput, DecodesTheOneRecord) {
  // The key "unknown" holds a list that no field takes; it is skipped and does not make the record
  // fail.
  auto record = FromPlanOutput(
      R"([{"target":"kx1","action":"task","object":"installer::get_infra_summary","status":"success",)"
      R"("value":{"kx_version":"2023.8.8","primary_host":"kx1","replica_host":"kx2",)"
      R"("compilers":["c1","c2"],"primary_postgresql_host":"pg1","replica_postgresql_host":"pg2",)"
      R"("convert_required":true,"unknown":[1,2]}}])");
  ASSERT_TRUE(record.has_value()) << record.error().message();
  EXPECT_EQ(record->target, "kx1");
  EXPECT_EQ(record->action, "task");
  EXPECT_EQ(record->object, "installer::get_infra_summary");
  EXPECT_EQ(record->status, "success");
  EXPECT_EQ(record->value.kx_version, "2023.8.8");
  EXPECT_EQ(record->value.primary_host, "kx1");
  EXPECT_EQ(record->value.replica_host, "kx2");
  EXPECT_EQ(record->value.compilers, (std::vector<std::string>{"c1", "c2"}));
  EXPECT_EQ(record->value.primary_postgresql_host, "pg1");
  EXPECT_EQ(record->value.replica_postgresql_host, "pg2");
  EXPECT_TRUE(record->value.convert_required);
}

TEST(FromPlanOutput, AbsentAndNullKeysReadAsEmpty) {
  // A key set to null, as kx_version is here, and a key left out, as target is, both give the
  // empty value.
  auto record = FromPlanOutput(R"([{"status":"success","value":{"kx_version":null}}])");
  ASSERT_TRUE(record.has_value()) << record.error().message();
  EXPECT_EQ(record->status, "success");
  EXPECT_EQ(record->target, "");
  EXPECT_EQ(record->value.kx_version, "");
  EXPECT_TRUE(record->value.compilers.empty());
  EXPECT_FALSE(record->value.convert_required);
}

struct BadLine {
  const char* name;
  std::string line;
  std::string error;  // exact, or a prefix when it ends with ": "
};

void PrintTo(const BadLine& line, std::ostream* out) { *out << line.name; }

class FromPlanOutputFails : public ::testing::TestWithParam<BadLine> {};

TEST_P(FromPlanOutputFails, WithTheRightError) {
  auto record = FromPlanOutput(GetParam().line);
  ASSERT_FALSE(record.has_value());
  const std::string& expected = GetParam().error;
  // A text ending in ": " is only the beginning of the message. The cause after it is not spelled
  // out in the table, but there must be one.
  if (expected.ends_with(": ")) {
    EXPECT_THAT(record.error().message(), StartsWith(expected));
    EXPECT_GT(record.error().message().size(), expected.size()) << "the cause follows";
  } else {
    EXPECT_EQ(record.error().message(), expected);
  }
}

const std::string kUnmarshal = "error unmarshalling plan output JSON: ";
const std::string kNotSingle = "expected get infra summary to return a single object";

// An array with no record or with two is sound JSON and gets kNotSingle; the other cases get
// kUnmarshal. Values are not converted to fit: the number 1 is no status text, "yes" is no bool
// and a lone "c1" is no list.
INSTANTIATE_TEST_SUITE_P(
    Cases, FromPlanOutputFails,
    ::testing::Values(
        BadLine{"EmptyArray", "[]", kNotSingle},
        BadLine{"TwoRecords", R"([{"status":"a"},{"status":"b"}])", kNotSingle},
        BadLine{"NotJson", "Finished: plan", kUnmarshal}, BadLine{"EmptyText", "", kUnmarshal},
        BadLine{"ObjectNotArray", R"({"status":"success"})", kUnmarshal},
        BadLine{"TextOfWrongType", R"([{"status":1}])", kUnmarshal},
        BadLine{"ValueNotObject", R"([{"value":"x"}])", kUnmarshal},
        BadLine{"BoolOfWrongType", R"([{"value":{"convert_required":"yes"}}])", kUnmarshal},
        BadLine{"ListOfWrongType", R"([{"value":{"compilers":"c1"}}])", kUnmarshal},
        BadLine{"ListItemOfWrongType", R"([{"value":{"compilers":[1]}}])", kUnmarshal},
        BadLine{"RecordNotObject", "[1]", kUnmarshal}),
    [](const auto& info) { return std::string(info.param.name); });

// The record itself is the second level; "value" the third.
std::string NestedLine(std::size_t depth) {
  // The outer array is the first level, so depth - 3 lists fill up the rest: 61 of them for a
  // depth of 64. The depth must be at least 3, or the unsigned subtraction wraps round to a huge
  // count.
  return R"([{"status":"success","value":{"deep":)" + std::string(depth - 3, '[') +
         std::string(depth - 3, ']') + "}}]";
}

TEST(FromPlanOutput, SixtyFourLevelsDecodeAndDeeperAreRefused) {
  EXPECT_TRUE(FromPlanOutput(NestedLine(64)).has_value());
  for (std::size_t depth : {std::size_t{65}, std::size_t{100'000}}) {
    auto record = FromPlanOutput(NestedLine(depth));
    ASSERT_FALSE(record.has_value()) << depth;
    // The text before the lists is 37 bytes long and already three levels deep. The 62nd list
    // opens level 65 at column 37 + 62 = 99. Both depths give this column, because the first
    // bracket too many is the one reported, however many follow.
    EXPECT_EQ(record.error().message(),
              "error unmarshalling plan output JSON: JSON nested deeper than 64 levels at line 1, "
              "column 99");
  }
}

TEST(FromPlanOutput, ADecodingErrorNeverQuotesTheLine) {
  const std::pair<std::string, std::string> cases[] = {
      {R"([{"status":"Qv7Xj2Kp)", "syntax error at line 1, column 21: unterminated string"},
      {R"([{"status":Qv7Xj2Kp}])", "syntax error at line 1, column 12: invalid literal"},
      {R"([{"status":"ok"} Qv7Xj2Kp])", "syntax error at line 1, column 18: invalid literal"},
  };
  // The whole message is compared, so a quoted piece of the line would fail the test. In the first
  // case the marker fills columns 13 to 20, and the text breaks off at 21.
  for (const auto& [line, cause] : cases) {
    auto record = FromPlanOutput(line);
    ASSERT_FALSE(record.has_value()) << line;
    EXPECT_EQ(record.error().message(), "error unmarshalling plan output JSON: " + cause);
  }
}

// A tool may write a password with JSON escapes, which a literal search of
// the line does not find; once decoded, every text of the record is masked.
TEST(FromPlanOutput, MasksTheSecretsInTheDecodedTexts) {
  const std::string password = "pw\"\\A\u00e9-7";  // pw"\Aé-7
  const auto secrets = SecretForms(password);
  // These are three JSON spellings of the same password. The last has none of its characters in
  // plain form, so only a search of the decoded text can find it.
  const std::pair<const char*, std::string> writings[] = {
      {"escaped quote and backslash", "pw\\\"\\\\A\u00e9-7"},
      {"escapes beyond ASCII", R"(pw\"\\A\u00e9-7)"},
      {"every character as \\u", R"(\u0070\u0077\u0022\u005c\u0041\u00e9\u002d\u0037)"},
  };
  for (const auto& [name, written] : writings) {
    std::string line = R"([{"target":"t )" + written + R"(","action":"a )" + written +
                       R"(","object":"o )" + written + R"(","status":"failed for )" + written +
                       R"(","value":{"kx_version":")" + written + R"(","primary_host":")" +
                       written + R"(","replica_host":")" + written + R"(","compilers":["c1",")" +
                       written + R"("],"primary_postgresql_host":")" + written +
                       R"(","replica_postgresql_host":")" + written + R"("}}])";
    auto record = FromPlanOutput(line, secrets);
    ASSERT_TRUE(record.has_value()) << name << ": " << record.error().message();
    EXPECT_EQ(record->status, "failed for ********") << name;
    EXPECT_EQ(record->target, "t ********") << name;
    EXPECT_EQ(record->action, "a ********") << name;
    EXPECT_EQ(record->object, "o ********") << name;
    const InfraSummary& value = record->value;
    for (const std::string* text :
         {&value.kx_version, &value.primary_host, &value.replica_host,
          &value.primary_postgresql_host, &value.replica_postgresql_host}) {
      EXPECT_EQ(*text, "********") << name;
    }
    // The list is masked item by item, and "c1", which holds no secret, stays as it was.
    EXPECT_EQ(value.compilers, (std::vector<std::string>{"c1", "********"})) << name;
    // Without the secrets the same record shows the password: the test
    // would see a leak.
    EXPECT_EQ(FromPlanOutput(line)->status, "failed for " + password) << name;
  }
}

TEST(PlanLogLine, TimeThenCleanedLineThenOneLineEnd) {
  std::string line = PlanLogLine("\x1b[32mok\x1b[0m\tdone\r");
  // The colour codes, the tab and the carriage return are dropped with nothing put in their place,
  // so "ok" and "done" meet as "okdone". The time may end in Z or in an offset such as +02:00.
  // FullMatch covers the whole text, so a second line end would fail.
  EXPECT_TRUE(RE2::FullMatch(line, R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(Z|[+-]\d\d:\d\d) okdone\n)"))
      << line;
}

}  // namespace
}  // namespace ondra::utils
