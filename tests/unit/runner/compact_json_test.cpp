/*
 * Checks the handling of the JSON parameters text: compacting it, reading single values from it,
 * and reading it once for several results. CompactJSON ends the process on bad input, so those
 * tests run it in a child process and match its log; getJSONValue and ReadPlanParams return errors
 * instead. The tests also hold the limit of 64 nesting levels and keep input text out of the fatal
 * message.
 */
#include "utils/compact_json.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "utils/log.h"
#include "utils/secret_mask.h"

namespace ondra::utils {
namespace {

struct CompactCase {
  const char* name;
  std::string text;
  std::string compact;
};
void PrintTo(const CompactCase& c, std::ostream* os) { *os << c.name; }

class CompactJSONTest : public ::testing::TestWithParam<CompactCase> {};

TEST_P(CompactJSONTest, RemovesOnlyInsignificantWhiteSpace) {
  EXPECT_EQ(CompactJSON(GetParam().text), GetParam().compact);
}

// White space is removed from the text itself, not by decoding and writing it anew. Decoding could
// turn 1.50 into 1.5, round 12345678901234567890, reorder the keys or drop the first of two equal
// ones.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompactJSONTest,
    ::testing::Values(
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
class CompactJSONFatal : public ::testing::TestWithParam<std::string> {};

TEST_P(CompactJSONFatal, EndsTheProcess) {
  // In this style the child process starts the test program afresh and runs just this test, which
  // avoids forking a process that may have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        log::UseWriter([](std::string_view text) { fputs(std::string(text).c_str(), stderr); });
        CompactJSON(GetParam());
      },
      ::testing::ExitedWithCode(1), "Error params isnt a JSON: ");
}

// "[1, 2]" and "\"text\"" are valid JSON but not objects, and an object followed by more text is
// refused as well.
INSTANTIATE_TEST_SUITE_P(Cases, CompactJSONFatal,
                         ::testing::Values("not json", "[1, 2]", "\"text\"", "",
                                           "{\"a\":1} trailing"));

// The fatal line says where and why, and never quotes the text around the
// fault, where a password may stand.
TEST(CompactJSONFatalLine, NamesThePlaceNotTheText) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Columns count from 1 and point at the fault. In the first text the password ends at column 29,
  // so the missing quote is reported at 30. In the last, column 31 is the closing quote found
  // where a third hex digit was due. An out-of-range number is reported without a place.
  const std::pair<std::string, std::string> cases[] = {
      {R"({"console_password":"Qv7Xj2Kp)",
       "Error params isnt a JSON: syntax error at line 1, column 30: unterminated string\n"},
      {"{\n\"console_password\": Qv7Xj2Kp}",
       "Error params isnt a JSON: syntax error at line 2, column 21: invalid literal\n"},
      {R"({"console_password": 98765e99999})", "Error params isnt a JSON: number out of range\n"},
      {R"({"console_password": "Qv7X\u12"})",
       "Error params isnt a JSON: syntax error at line 1, column 31: invalid \\u escape in a "
       "string\n"},
  };
  for (const auto& [text, line] : cases) {
    // The last two matchers look for the beginnings of the password values, so even a partial
    // quote of the input would fail.
    EXPECT_EXIT(
        {
          log::UseWriter([](std::string_view out) { fputs(std::string(out).c_str(), stderr); });
          CompactJSON(text);
        },
        ::testing::ExitedWithCode(1),
        ::testing::AllOf(::testing::EndsWith(line), ::testing::Not(::testing::HasSubstr("Qv7X")),
                         ::testing::Not(::testing::HasSubstr("9876"))))
        << text;
  }
}

// The object itself is the first level, so depth - 1 arrays follow: Nested(3) is
// {"primary_host":[[]]}. The depth must be at least 1, as 0 - 1 would wrap round to a huge length.
std::string Nested(std::size_t depth) {
  return R"({"primary_host":)" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
}

TEST(CompactJSONDepth, SixtyFourLevelsPassAndDeeperEndTheProcess) {
  EXPECT_EQ(CompactJSON(Nested(64)), Nested(64));
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Both depths fail at the same place. The text before the first bracket is 16 characters long
  // and the object is level 1, so level 65 opens with the 64th bracket, at column 80.
  for (std::size_t depth : {std::size_t{65}, std::size_t{100'000}}) {
    EXPECT_EXIT(
        {
          log::UseWriter([](std::string_view out) { fputs(std::string(out).c_str(), stderr); });
          CompactJSON(Nested(depth));
        },
        ::testing::ExitedWithCode(1),
        ::testing::EndsWith(
            "Error params isnt a JSON: JSON nested deeper than 64 levels at line 1, "
            "column 80\n"))
        << depth;
  }
}

TEST(GetJSONValue, RefusesDeepTextBeforeDecodingIt) {
  std::string logged;
  log::UseWriter([&](std::string_view text) { logged += text; });
  // The value's text is the 63 arrays without the object around them.
  EXPECT_EQ(getJSONValue(Nested(64), "primary_host"), std::string(63, '[') + std::string(63, ']'));
  auto deep = getJSONValue(Nested(100'000), "primary_host");
  ASSERT_FALSE(deep.has_value());
  // The caller gets a short general error, while the place and reason go to the log.
  EXPECT_EQ(deep.error().message(), "invalid JSON");
  EXPECT_EQ(logged, "JSON nested deeper than 64 levels at line 1, column 80\n");
  // The writer refers to the local string, so it is taken out before that string goes away.
  log::UseStdout();
}

// A string comes back without its quotes; other values come back as their JSON text, with arrays
// and objects in compact form.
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
  // A null value is reported in the same way as a key that is not there.
  EXPECT_EQ(getJSONValue(R"({"z":null})", "z").error().message(), "JSON value not found");
  EXPECT_EQ(getJSONValue(R"({"a":1})", "b").error().message(), "JSON value not found");
  // An absent value is an ordinary outcome and logs nothing; the log is kept for text that cannot
  // be decoded.
  EXPECT_TRUE(logged.empty());
  EXPECT_EQ(getJSONValue("{nope", "a").error().message(), "invalid JSON");
  EXPECT_FALSE(logged.empty()) << "the decoder's error is logged";
  EXPECT_EQ(getJSONValue("[1]", "a").error().message(), "invalid JSON");
  log::UseStdout();
}

// One reading gives what the three separate readings give.
TEST(ReadPlanParams, AgreesWithEachSeparateReading) {
  const std::string texts[] = {
      R"({ "primary_host" : "kx1.example.com", "console_password": "p@ss w0rd" })",
      R"({"console\u005fpassword":"x","primary_host":5,"l":[ 1, 2 ]})",
      R"({"primary_host":null})",
      R"({})",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    auto params = ReadPlanParams(text);
    ASSERT_TRUE(params.has_value());
    EXPECT_EQ(params->compact, CompactJSON(text));
    EXPECT_EQ(params->masked, MaskParams(text));
    auto host = getJSONValue(text, "primary_host");
    // A failed lookup, whether the host is null or absent, corresponds to an empty optional.
    EXPECT_EQ(params->primaryHost, host ? std::optional<std::string>(*host) : std::nullopt);
  }
  // The three texts fail for different reasons: not an object, cut short, and one level too deep.
  for (const std::string& broken : {std::string("[1]"), std::string("{\"a\":"), Nested(65)}) {
    auto params = ReadPlanParams(broken);
    ASSERT_FALSE(params.has_value()) << broken;
    EXPECT_EQ(params.error().message(), CompactObject(broken).error().message());
  }
}

}  // namespace
}  // namespace ondra::utils
