/*
 * Parses small .env texts held in string literals and compares either the whole set of entries or
 * the exact error message.
 */
#include "base/dotenv.h"

#include <gtest/gtest.h>

namespace ondra {
namespace {

TEST(DotEnv, ReadsTheCommonForms) {
  // In double quotes a backslash and n become a line break, in single quotes they stay two
  // characters. The carriage return after EMPTY= must not end up in its value.
  auto entries = ParseDotEnv(
      "# proxy for the download\n"
      "HTTPS_PROXY=http://proxy:3128 # inline comment\n"
      "export NO_COLOR=1\n"
      "\n"
      "QUOTED=\"two\\nlines\"\n"
      "LITERAL='a \\n b'\n"
      "EMPTY=\r\n");
  ASSERT_TRUE(entries) << entries.error().message();
  EnvEntries expected = {{"HTTPS_PROXY", "http://proxy:3128"},
                         {"NO_COLOR", "1"},
                         {"QUOTED", "two\nlines"},
                         {"LITERAL", "a \\n b"},
                         {"EMPTY", ""}};
  EXPECT_EQ(*entries, expected);
}

TEST(DotEnv, NamesTheBadLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Lines count from 1, and one bad line fails the whole text, even after a good A=1.
  const Case cases[] = {
      {"A=1\nnot a pair\n", "line 2: expected KEY=VALUE"},
      {"1A=x", "line 1: invalid key \"1A\""},
      {"A=\"open", "line 1: unterminated double quote"},
  };
  for (const auto& c : cases) {
    auto entries = ParseDotEnv(c.text);
    ASSERT_FALSE(entries) << c.text;
    EXPECT_EQ(entries.error().message(), c.error);
  }
}

}  // namespace
}  // namespace ondra
