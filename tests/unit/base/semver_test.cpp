/*
 * Checks version ordering pair by pair with the lower one first, then equality, then the texts
 * that must not parse.
 */
#include "base/semver.h"

#include <gtest/gtest.h>

namespace ondra {
namespace {

TEST(SemVer, OrdersReleasesAndPrereleases) {
  struct Case {
    const char* lower;
    const char* higher;
  };
  // Numeric prerelease parts compare as numbers: 2 comes before 10, though as text "10" would sort
  // first. A leading v and a missing patch number are accepted.
  const Case cases[] = {
      {"3.16.9", "3.17.0"},
      {"5.9.9", "6.0.0"},
      {"2023.8.8", "2025.8.0"},
      {"1.0.0-alpha", "1.0.0"},
      {"1.0.0-alpha", "1.0.0-alpha.1"},
      {"1.0.0-alpha.1", "1.0.0-beta"},
      {"1.0.0-2", "1.0.0-10"},
      {"v1.2", "1.2.1"},
  };
  for (const auto& c : cases) {
    auto lower = SemVer::Parse(c.lower);
    auto higher = SemVer::Parse(c.higher);
    ASSERT_TRUE(lower && higher) << c.lower << " " << c.higher;
    EXPECT_LT(*lower, *higher) << c.lower << " < " << c.higher;
  }
  // Build metadata takes no part in equality.
  EXPECT_EQ(*SemVer::Parse("1.2.3+build.5"), *SemVer::Parse("1.2.3"));
}

TEST(SemVer, RejectsWhatIsNotAVersion) {
  for (const char* text :
       {"", "abc", "1.2.3.4", "01.2.3", "1..2", "1.2.3-", "1.2.3-a..b", "2023.8.x"}) {
    EXPECT_FALSE(SemVer::Parse(text)) << text;
  }
}

}  // namespace
}  // namespace ondra
