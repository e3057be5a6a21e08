#include "utils/compact_json.h"

#include <gtest/gtest.h>

#include "utils/log.h"

namespace ondra::utils {
namespace {

struct CompactCase {
  const char* name;
  std::string text;
  std::string compact;
};

class CompactJSONTest : public testing::TestWithParam<CompactCase> {};

TEST_P(CompactJSONTest, RemovesOnlyInsignificantWhiteSpace) {
  EXPECT_EQ(CompactJSON(GetParam().text), GetParam().compact);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompactJSONTest,
    testing::Values(
        CompactCase{"KeyOrderKept", "{ \"z\": 1,\n  \"a\": 2 }", R"({"z":1,"a":2})"},
        CompactCase{"NumberTextsKept",
                    "{\"a\": 1.50, \"b\": 1e3, \"c\": -0.0, \"d\": 12345678901234567890}",
                    R"({"a":1.50,"b":1e3,"c":-0.0,"d":12345678901234567890})"},
        CompactCase{"SpacesInsideStringsKept", "{\"a b\" : \" x \\t y \"}",
                    R"({"a b":" x \t y "})"},
        CompactCase{"EscapesKeptAsWritten", "{\"e\": \"\\u00e9\\\"\\\\ \\n\", \"r\": \"\xc3\xa9\"}",
                    "{\"e\":\"\\u00e9\\\"\\\\ \\n\",\"r\":\"\xc3\xa9\"}"},
        CompactCase{"DuplicateKeysKept", "{\"a\": 1, \"a\": 2}", R"({"a":1,"a":2})"},
        CompactCase{"Nested", "{\r\n\t\"n\": { \"l\": [ 1 , [ ] , { } , null, true ] }\r\n}",
                    R"({"n":{"l":[1,[],{},null,true]}})"},
        CompactCase{"AlreadyCompact", R"({"a":"b"})", R"({"a":"b"})"}),
    [](const auto& info) { return std::string(info.param.name); });

// A parameters text that is not a JSON object ends the process with status 1.
class CompactJSONFatal : public testing::TestWithParam<std::string> {};

TEST_P(CompactJSONFatal, EndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        log::UseWriter([](std::string_view text) { fputs(std::string(text).c_str(), stderr); });
        CompactJSON(GetParam());
      },
      testing::ExitedWithCode(1), "Error params isnt a JSON: ");
}

INSTANTIATE_TEST_SUITE_P(Cases, CompactJSONFatal,
                         testing::Values("not json", "[1, 2]", "\"text\"", "",
                                         "{\"a\":1} trailing"));

TEST(GetJSONValue, GivesPlainTextForms) {
  std::string text = R"({"s":"kx1","n":5,"f":1.5,"b":true,"l":["a"],"o":{"k":"v"},"z":null})";
  EXPECT_EQ(getJSONValue(text, "s"), "kx1");
  EXPECT_EQ(getJSONValue(text, "n"), "5");
  EXPECT_EQ(getJSONValue(text, "f"), "1.5");
  EXPECT_EQ(getJSONValue(text, "b"), "true");
  EXPECT_EQ(getJSONValue(text, "l"), R"(["a"])");
  EXPECT_EQ(getJSONValue(text, "o"), R"({"k":"v"})");
}

TEST(GetJSONValue, ReportsAbsentAndInvalid) {
  std::string logged;
  log::UseWriter([&](std::string_view text) { logged += text; });
  EXPECT_EQ(getJSONValue(R"({"z":null})", "z").error().message(), "JSON value not found");
  EXPECT_EQ(getJSONValue(R"({"a":1})", "b").error().message(), "JSON value not found");
  EXPECT_TRUE(logged.empty());
  EXPECT_EQ(getJSONValue("{nope", "a").error().message(), "invalid JSON");
  EXPECT_FALSE(logged.empty()) << "the decoder's error is logged";
  EXPECT_EQ(getJSONValue("[1]", "a").error().message(), "invalid JSON");
  log::UseStdout();
}

}  // namespace
}  // namespace ondra::utils
