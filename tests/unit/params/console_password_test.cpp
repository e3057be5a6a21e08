#include "wizard/components/kx/utils/console_password.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <span>
#include <vector>

namespace ondra::wizard::params {
namespace {

using ::testing::HasSubstr;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSymbol(char c) { return kConsolePasswordSymbolSet.find(c) != std::string_view::npos; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string Generate() {
  auto password = GenerateConsolePassword();
  EXPECT_TRUE(password) << password.error().message();
  return password ? *password : std::string();
}

TEST(ConsolePasswordTest, EightDigitsEightSymbolsSixteenLetters) {
  for (int i = 0; i < 500; ++i) {
    const std::string password = Generate();
    ASSERT_EQ(password.size(), 32u);
    EXPECT_EQ(std::count_if(password.begin(), password.end(), IsDigit), 8) << password;
    EXPECT_EQ(std::count_if(password.begin(), password.end(), IsSymbol), 8) << password;
    EXPECT_EQ(std::count_if(password.begin(), password.end(), IsLetter), 16) << password;
  }
}

// Over many passwords every character of each set turns up, and digits and
// symbols stand at every position at least once: nothing is left out or
// pinned in place.
TEST(ConsolePasswordTest, CharactersAndPositionsVary) {
  std::set<char> seen;
  std::vector<int> digitsAt(32, 0);
  std::vector<int> symbolsAt(32, 0);
  std::vector<int> lettersAt(32, 0);
  for (int i = 0; i < 200; ++i) {
    const std::string password = Generate();
    ASSERT_EQ(password.size(), 32u);
    for (std::size_t at = 0; at < password.size(); ++at) {
      seen.insert(password[at]);
      digitsAt[at] += IsDigit(password[at]);
      symbolsAt[at] += IsSymbol(password[at]);
      lettersAt[at] += IsLetter(password[at]);
    }
  }
  EXPECT_EQ(seen.size(), 10u + 4u + 52u);
  for (std::size_t at = 0; at < 32; ++at) {
    EXPECT_GT(digitsAt[at], 0) << "no digit ever at position " << at;
    EXPECT_GT(symbolsAt[at], 0) << "no symbol ever at position " << at;
    EXPECT_GT(lettersAt[at], 0) << "no letter ever at position " << at;
  }
}

TEST(ConsolePasswordTest, NoTwoAlike) {
  std::set<std::string> passwords;
  for (int i = 0; i < 1000; ++i) passwords.insert(Generate());
  EXPECT_EQ(passwords.size(), 1000u);
}

// A source that hands out the given bytes in order, then fails.
RandomBytes Scripted(std::vector<unsigned char> bytes) {
  auto next = std::make_shared<std::size_t>(0);
  return [bytes = std::move(bytes), next](std::span<unsigned char> buffer) {
    for (auto& byte : buffer) {
      if (*next >= bytes.size()) return false;
      byte = bytes[(*next)++];
    }
    return true;
  };
}

TEST(UniformBelowTest, BytesBeyondTheLastWholeMultipleAreDrawnAgain) {
  struct Case {
    std::size_t bound;
    std::vector<unsigned char> bytes;
    std::size_t drawn;
  };
  const Case cases[] = {
      {10, {250, 255, 7}, 7},                            // 250..255 would favour 0..5
      {10, {249}, 9},         {52, {208, 51 + 52}, 51},  // 256 = 4 * 52 + 48
      {4, {255}, 3},                                     // 256 divides evenly: nothing is refused
      {1, {200}, 0},          {256, {255}, 255},
  };
  for (const auto& c : cases) {
    auto drawn = UniformBelow(c.bound, Scripted(c.bytes));
    ASSERT_TRUE(drawn) << c.bound;
    EXPECT_EQ(*drawn, c.drawn) << c.bound;
  }
}

TEST(UniformBelowTest, BadBoundOrFailedSourceIsAnError) {
  EXPECT_FALSE(UniformBelow(0, Scripted({1})));
  EXPECT_FALSE(UniformBelow(257, Scripted({1})));
  EXPECT_FALSE(UniformBelow(10, Scripted({250, 251})));
}

TEST(ConsolePasswordTest, FailedSourceGivesAnError) {
  // Enough bytes for some characters, then the source fails.
  auto password = GenerateConsolePassword(Scripted(std::vector<unsigned char>(20, 1)));
  ASSERT_FALSE(password);
  EXPECT_THAT(password.error().message(),
              HasSubstr("error generating console password: random source failed"));
}

}  // namespace
}  // namespace ondra::wizard::params
