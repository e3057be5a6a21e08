/*
 * Runs one set of SHA-256 checks against two engines, Fastest and Portable, through a
 * parameterized suite. The expected digests come from fixed published values or from a separate
 * helper in the fixtures, so an engine is not compared with itself. Inputs are short texts, a
 * million letters, seeded random bytes, and one message cut into pieces.
 */
#include "utils/sha256.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>

#include "fixtures.h"

namespace ondra::utils {
namespace {

// Two of the tests call this again and again on one hasher, so they also require Finish to leave
// it ready for a new message.
std::string HexOf(Sha256& sha, std::string_view data) {
  sha.Update(data);
  const auto hex = Sha256Hex(sha.Finish());
  return std::string(hex.data(), hex.size());
}

// The size is the seed, so a given size yields the same bytes in each run and a failure can be
// repeated.
std::string RandomBytes(std::size_t size) {
  std::mt19937 random(static_cast<unsigned>(size));
  std::string bytes(size, '\0');
  for (auto& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

struct EngineCase {
  std::string name;
  Sha256::Engine engine;
  friend void PrintTo(const EngineCase& c, std::ostream* os) { *os << c.name; }
};

class Sha256EngineTest : public ::testing::TestWithParam<EngineCase> {};

TEST_P(Sha256EngineTest, MatchesPublishedDigests) {
  Sha256 sha(GetParam().engine);
  EXPECT_EQ(HexOf(sha, ""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(HexOf(sha, "abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(HexOf(sha, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  EXPECT_EQ(HexOf(sha, std::string(1'000'000, 'a')),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

// Lengths on each side of the padding's edges (55, 56, 64 bytes) and of
// several blocks, each against the crypto library's digest.
TEST_P(Sha256EngineTest, MatchesTheLibraryAtEveryPaddingEdge) {
  Sha256 sha(GetParam().engine);
  for (std::size_t size : {1, 55, 56, 57, 63, 64, 65, 119, 120, 127, 128, 129, 1000, 100'003}) {
    const std::string data = RandomBytes(size);
    EXPECT_EQ(HexOf(sha, data), testing::Sha256Hex(data)) << size << " bytes";
  }
}

TEST_P(Sha256EngineTest, PiecesGiveTheDigestOfTheWhole) {
  const std::string data = RandomBytes(1000);
  for (std::size_t piece : {1, 7, 63, 64, 65, 200}) {
    Sha256 sha(GetParam().engine);
    // The last piece may be short: with pieces of 7, 1000 bytes end in a piece of 6, as substr
    // stops at the end.
    for (std::size_t at = 0; at < data.size(); at += piece) {
      sha.Update(std::string_view(data).substr(at, piece));
    }
    const auto hex = Sha256Hex(sha.Finish());
    EXPECT_EQ(std::string(hex.data(), hex.size()), testing::Sha256Hex(data)) << piece;
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, Sha256EngineTest,
                         ::testing::Values(EngineCase{"Fastest", Sha256::Engine::Fastest},
                                           EngineCase{"Portable", Sha256::Engine::Portable}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace ondra::utils
