/*
 * Checks how JSON from outside is decoded or refused. DecodeJson must name the place and kind of a
 * fault without quoting the text, since the text may hold a password; the marker "Qv7Xj2" plays
 * that part. CheckJsonShape limits nesting and size without judging whether the text is valid
 * JSON. The trailing tests put the same endings after valid texts for several decoders, which must
 * agree on whether to accept them.
 */
#include "utils/json_input.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "utils/compact_json.h"
#include "utils/plan_output.h"
#include "utils/secret_mask.h"
#include "wizard/components/kx/utils/session.h"

namespace ondra::utils {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

struct BrokenText {
  const char* name;
  std::string text;
  std::string error;
};

void PrintTo(const BrokenText& c, std::ostream* out) { *out << c.name; }

class DecodeJsonFails : public ::testing::TestWithParam<BrokenText> {};

// Every text holds "Qv7Xj2" where the library would quote it.
TEST_P(DecodeJsonFails, WithThePlaceAndKindOnly) {
  auto decoded = DecodeJson(GetParam().text);
  ASSERT_FALSE(decoded.has_value());
  EXPECT_EQ(decoded.error().message(), GetParam().error);
  // The shortened marker also catches a message that quotes only the beginning of it.
  EXPECT_THAT(decoded.error().message(), Not(HasSubstr("Qv7X")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeJsonFails,
    ::testing::Values(
        BrokenText{"Unterminated", R"({"p":"Qv7Xj2)",
                   "syntax error at line 1, column 13: unterminated string"},
        BrokenText{"ControlCharacter", "{\"p\":\"Qv7Xj2\t\"}",
                   "syntax error at line 1, column 13: unescaped control character in a string"},
        BrokenText{"Escape", R"({"p":"Qv7Xj2\x"})",
                   "syntax error at line 1, column 14: invalid escape in a string"},
        BrokenText{"UnicodeEscape", R"({"p":"Qv7Xj2\u00g"})",
                   "syntax error at line 1, column 17: invalid \\u escape in a string"},
        BrokenText{"LoneSurrogate", R"({"p":"Qv7Xj2\udc00"})",
                   "syntax error at line 1, column 18: invalid surrogate pair in a string"},
        BrokenText{"Utf8", "{\"p\":\"Qv7Xj2\xc3\x28\"}",
                   "syntax error at line 1, column 14: invalid UTF-8 in a string"},
        BrokenText{"Literal", "{\n  \"p\": Qv7Xj2\n}",
                   "syntax error at line 2, column 8: invalid literal"},
        BrokenText{"Number", R"({"p": -Qv7Xj2})",
                   "syntax error at line 1, column 8: invalid number"},
        BrokenText{"NumberOutOfRange", R"({"p": 1e99999, "q": "Qv7Xj2"})", "number out of range"},
        BrokenText{"UnexpectedToken", R"({"p" "Qv7Xj2"})",
                   "syntax error at line 1, column 13: unexpected string literal"},
        BrokenText{"EndOfInput", R"({"Qv7Xj2": 1)",
                   "syntax error at line 1, column 13: unexpected end of input"},
        BrokenText{"Empty", "", "syntax error at line 1, column 1: unexpected end of input"},
        BrokenText{"TooDeep", std::string(65, '[') + "\"Qv7Xj2\"" + std::string(65, ']'),
                   "JSON nested deeper than 64 levels at line 1, column 65"}));

TEST(CheckJsonShape, CountsBracketsOutsideStringsOnly) {
  // One object around 63 lists makes 64 levels, which is still allowed. The siblings pass because
  // the first 64 lists are closed before the next ones open. An escaped quote does not end a
  // string, so the 100 braces after it do not count, and stray closers must not upset the count
  // for the 64 openers that follow.
  const std::pair<const char*, std::string> accepted[] = {
      {"64 lists", std::string(64, '[') + std::string(64, ']')},
      {"64 objects and lists", R"({"a":)" + std::string(63, '[') + std::string(63, ']') + "}"},
      {"brackets in a string", "[\"" + std::string(100, '[') + "\"]"},
      {"escaped quote in a string", "[\"\\\"" + std::string(100, '{') + "\"]"},
      {"escaped backslash before the quote", R"(["\\", 1])"},
      {"siblings at the limit", std::string(64, '[') + std::string(64, ']') + "," +
                                    std::string(64, '[') + std::string(64, ']')},
      {"stray closers", "]]]]" + std::string(64, '[')},
      {"not JSON at all", "hello"},
  };
  for (const auto& [name, text] : accepted) EXPECT_TRUE(CheckJsonShape(text)) << name;

  // In "after a string" the first bracket opens level 1 and the closers inside the string do not
  // count, so 64 more openers reach 65. Were they counted, the depth would fall back and the text
  // would pass. Closing brackets are not needed for a refusal, as "65 objects" shows.
  const std::pair<const char*, std::string> refused[] = {
      {"65 lists", std::string(65, '[') + std::string(65, ']')},
      {"65 objects", std::string(65, '{')},
      {"after a string", "[\"]]]\"" + std::string(64, '[')},
      {"unterminated at the end", std::string(65, '[') + "\""},
  };
  for (const auto& [name, text] : refused) {
    auto shape = CheckJsonShape(text);
    ASSERT_FALSE(shape) << name;
    // Only the beginning is compared, because the place that follows differs between the cases.
    EXPECT_THAT(shape.error().message(), ::testing::StartsWith("JSON nested deeper than 64 levels"))
        << name;
  }
}

TEST(CheckJsonShape, RefusesTextOverTheSizeLimit) {
  // The limit itself is allowed: "[1]" has 3 bytes and passes, "[10]" has 4 and does not.
  EXPECT_TRUE(CheckJsonShape("[1]", 3));
  auto shape = CheckJsonShape("[10]", 3);
  ASSERT_FALSE(shape);
  EXPECT_EQ(shape.error().message(), "JSON text of 4 bytes is over the limit of 3 bytes");
  EXPECT_FALSE(DecodeJson(std::string(kMaxJsonBytes + 1, ' ')));
}

TEST(DecodeJson, DecodesValidTextAtTheLimit) {
  // The object is level 1 and the 63 lists bring it to 64, so the decoder accepts the same depth
  // as the shape check.
  auto decoded = DecodeJson(R"({"a":)" + std::string(63, '[') + std::string(63, ']') + "}");
  ASSERT_TRUE(decoded.has_value()) << decoded.error().message();
  EXPECT_TRUE(decoded->is_object());
}

// Each decoder of outside JSON must read its text to the end: the library
// takes a NUL byte for the end, and whatever followed it would go unread
// (and the masker, which reads on, would show it).
namespace trailing {

struct Trailer {
  const char* name;
  std::string after;  // appended to a valid text; "Qv7Xj2" stands for a password
  std::string error;  // what DecodeJson says of the params text; empty: decoded
};

void PrintTo(const Trailer& c, std::ostream* out) { *out << c.name; }

using namespace std::string_literals;

// The params base text is {"primary_host":"h"}: 20 bytes, so the first byte
// after it is column 21.
const Trailer kTrailers[] = {
    {"NulThenMore", "\0\"console_password\":x\"console_password\" :\"Qv7Xj2\"}"s,
     "syntax error at line 1, column 21: unexpected NUL byte"},
    {"NulAlone", "\0"s, "syntax error at line 1, column 21: unexpected NUL byte"},
    {"WhiteSpaceThenNul", " \n\0"s, "syntax error at line 2, column 1: unexpected NUL byte"},
    {"Word", " Qv7Xj2", "syntax error at line 1, column 22: invalid literal"},
    {"SecondObject", "{\"p\":\"Qv7Xj2\"}", "syntax error at line 1, column 21: unexpected '{'"},
    {"WhiteSpaceOnly", " \t\r\n", ""},
};

class DecodersRead : public ::testing::TestWithParam<Trailer> {};

TEST_P(DecodersRead, ToTheEndOfTheText) {
  const Trailer& c = GetParam();
  const bool valid = c.error.empty();

  // The ending is added as a std::string, which keeps its length, so a NUL in it and the bytes
  // behind it stay part of the text.
  std::string params = R"({"primary_host":"h"})" + c.after;
  auto decoded = DecodeJson(params);
  auto read = ReadPlanParams(params);
  std::string line = R"([{"object":"x","status":"success","value":{}}])" + c.after;
  auto record = FromPlanOutput(line);
  // These are ASSERTs because the errors are read below, and a decoded value has none to read.
  ASSERT_EQ(decoded.has_value(), valid);
  ASSERT_EQ(read.has_value(), valid);
  ASSERT_EQ(record.has_value(), valid);
  if (!valid) {
    EXPECT_EQ(decoded.error().message(), c.error);
    EXPECT_THAT(read.error().message(), Not(HasSubstr("Qv7X")));
    EXPECT_THAT(record.error().message(), Not(HasSubstr("Qv7X")));
    // Text the decoders refuse is never shown, so nothing after a NUL is.
    EXPECT_EQ(MaskParams(params), kMaskedSecret);
  }

  std::string session = R"({"workflow":"kxInstall"})" + c.after;
  // The session decoder is checked for accepting or refusing only, not for its message.
  EXPECT_EQ(wizard::session::DecodeSession(session, {}).has_value(), valid);
}

INSTANTIATE_TEST_SUITE_P(Table, DecodersRead, ::testing::ValuesIn(kTrailers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DecodeJson, AFaultBeforeANulIsToldAsItIs) {
  // The number at column 6 is the first fault and the NUL comes at column 8, so the message must
  // be about the number.
  auto decoded = DecodeJson("{\"p\" 1}\0"s);
  ASSERT_FALSE(decoded);
  EXPECT_EQ(decoded.error().message(),
            "syntax error at line 1, column 6: unexpected number literal");
  // A NUL inside a string or where a value should go is the fault itself.
  for (std::string text : {"{\"p\":\"a\0b\"}"s, "{\"p\":\0}"s, "[1,\0 2]"s}) {
    decoded = DecodeJson(text);
    ASSERT_FALSE(decoded);
    EXPECT_THAT(decoded.error().message(), ::testing::EndsWith("unexpected NUL byte"));
    // AcceptJson must refuse the same texts as DecodeJson.
    EXPECT_FALSE(AcceptJson(text));
  }
}

}  // namespace trailing

}  // namespace
}  // namespace ondra::utils
