/*
 * Seals a password for a user identity, opens it again, and checks which identities, key files and
 * stored forms are turned away. Sealing and opening share a key derived from the user's name, home
 * folder and a secret file below that home, so the tests steer the outcome by changing those
 * inputs. The Base64 cases cover the text layer around the sealed bytes, and the last case asks
 * the platform for the current account.
 */
#include "wizard/components/kx/utils/password_crypto.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "platform/user.h"
#include "support/working_folder.h"

namespace ondra::wizard::session {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Two users with separate homes, so that each gets a secret file of its own.
class PasswordCryptoTest : public ondra::testing::WorkingFolder {
 protected:
  void SetUp() override {
    // The base set-up comes first because folder_ and the relative paths below depend on it.
    WorkingFolder::SetUp();
    std::filesystem::create_directories("alice");
    std::filesystem::create_directories("bob");
    alice_ = {"alice", (folder_ / "alice").string()};
    bob_ = {"bob", (folder_ / "bob").string()};
  }
  platform::UserIdentity alice_;
  platform::UserIdentity bob_;
};

TEST_F(PasswordCryptoTest, SameUserReadsItBackAndEachFormIsFresh) {
  auto first = EncryptPassword("s3cret pässword", alice_);
  auto second = EncryptPassword("s3cret pässword", alice_);
  ASSERT_TRUE(first) << first.error().message();
  ASSERT_TRUE(second) << second.error().message();
  // A fresh nonce goes into each call, so the same text and user still give different forms.
  EXPECT_NE(*first, *second);
  EXPECT_EQ(DecryptPassword(*first, alice_).value(), "s3cret pässword");
  EXPECT_EQ(DecryptPassword(*second, alice_).value(), "s3cret pässword");
  // 12-byte nonce, the text, the 16-byte tag.
  EXPECT_EQ(DecodeBase64(*first)->size(), 12u + 16u + std::string("s3cret pässword").size());
}

TEST_F(PasswordCryptoTest, AnotherUserCannotOpenIt) {
  auto stored = EncryptPassword("hunter2", alice_);
  ASSERT_TRUE(stored);
  auto asBob = DecryptPassword(*stored, bob_);
  ASSERT_FALSE(asBob);
  EXPECT_EQ(asBob.error().message(),
            "failed to open cipher: cipher: message authentication failed");
  // The same home under another name is another user too.
  platform::UserIdentity renamed{"mallory", alice_.home};
  // Alice's home holds the same secret file, so here the name alone makes the key differ.
  EXPECT_FALSE(DecryptPassword(*stored, renamed));
}

// Knowing the name and home folder is not enough: without the account's own
// secret the key cannot be made again.
TEST_F(PasswordCryptoTest, KeyDependsOnTheAccountSecretNotOnlyOnPublicNames) {
  auto before = DeriveEncryptionKey(alice_);
  ASSERT_TRUE(before);
  EXPECT_EQ(before->size(), 32u);
  // The second derivation has to find the secret the first one left on disk, or a password saved
  // earlier could not be opened later.
  EXPECT_EQ(DeriveEncryptionKey(alice_).value(), *before);
  const auto keyFile = std::filesystem::path(alice_.home) / ".ondra" / "session.key";
  EXPECT_EQ(static_cast<unsigned>(std::filesystem::status(keyFile).permissions()) & 0777u, 0600u);
  EXPECT_EQ(
      static_cast<unsigned>(std::filesystem::status(keyFile.parent_path()).permissions()) & 0077u,
      0u);
  // With the file gone a new secret is made, so the unchanged name and home lead to another key.
  std::filesystem::remove(keyFile);
  EXPECT_NE(DeriveEncryptionKey(alice_).value(), *before);
}

TEST_F(PasswordCryptoTest, SharedKeyFileIsRefused) {
  ASSERT_TRUE(DeriveEncryptionKey(alice_));
  const auto keyFile = std::filesystem::path(alice_.home) / ".ondra" / "session.key";
  // Group read is the one thing that changes on a key file that worked a moment ago, so the
  // refusal comes from the permissions.
  std::filesystem::permissions(keyFile, std::filesystem::perms::group_read,
                               std::filesystem::perm_options::add);
  auto key = DeriveEncryptionKey(alice_);
  ASSERT_FALSE(key);
  EXPECT_THAT(key.error().message(), StartsWith("failed to read user secret: "));
}

TEST_F(PasswordCryptoTest, DamagedFormsGiveTheirErrors) {
  auto stored = EncryptPassword("hunter2", alice_);
  ASSERT_TRUE(stored);
  std::string bytes = DecodeBase64(*stored).value();
  // The text "hunter2" fills bytes 12 to 18, after the nonce, so index 14 flips one bit of the
  // sealed text and leaves nonce and tag as they were.
  bytes[14] = static_cast<char>(bytes[14] ^ 0x01);

  struct Case {
    std::string stored;
    std::string error;
  };
  // "abc" is not a multiple of four characters. "elevenbytes" decodes to 11 bytes, one short of
  // the nonce. The 20-byte cut leaves 8 bytes after the nonce, less than a tag, and gives the same
  // error as the flipped bit.
  const Case cases[] = {
      {"not base64!", "failed to decode password: illegal base64 data"},
      {"abc", "failed to decode password: illegal base64 data"},
      {EncodeBase64("elevenbytes"), "invalid encrypted data"},
      {EncodeBase64(bytes.substr(0, 20)),
       "failed to open cipher: cipher: message authentication failed"},
      {EncodeBase64(bytes), "failed to open cipher: cipher: message authentication failed"},
  };
  for (const auto& c : cases) {
    auto opened = DecryptPassword(c.stored, alice_);
    ASSERT_FALSE(opened) << c.stored;
    EXPECT_EQ(opened.error().message(), c.error) << c.stored;
  }
}

// A form sealed by an earlier build (made outside this program from the same
// recipe: HMAC-SHA256 key over "<name>-<home>", AES-256-GCM, base64) still
// opens: the format of stored sessions never changes under the user.
TEST_F(PasswordCryptoTest, AFormSealedEarlierStillOpens) {
#ifdef _WIN32
  GTEST_SKIP() << "the account secret is sealed by the system here, so it cannot be planted";
#else
  std::string secret;
  // Bytes 0 to 31 are appended one by one, because the first is zero and would end a C string at
  // once.
  for (int i = 0; i < 32; ++i) secret += static_cast<char>(i);
  Write("alice/.ondra/session.key", secret);
  std::filesystem::permissions("alice/.ondra", std::filesystem::perms::owner_all);
  std::filesystem::permissions("alice/.ondra/session.key", std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::owner_write);
  // The home is part of the hashed text, so a path in the temporary folder would change the key.
  // The relative home makes that text "alice-alice" wherever the test runs.
  const platform::UserIdentity relative{"alice", "alice"};
  auto opened =
      DecryptPassword("ABEeG6VVUhhGcjb2CsPLZPtGDZObwy60ACcfgjt1y8yRQrFdnAw4Kp+juHW=", relative);
  ASSERT_TRUE(opened) << opened.error().message();
  EXPECT_EQ(*opened, "s3cret pässword");
#endif
}

TEST_F(PasswordCryptoTest, MissingHomeFailsEncryption) {
  auto stored = EncryptPassword("x", {"ghost", (folder_ / "no" / "such" / "home").string()});
  ASSERT_FALSE(stored);
  EXPECT_THAT(stored.error().message(), HasSubstr("failed to read user secret"));
}

TEST(Base64Test, RoundTripsEveryLength) {
  // The check runs before the string grows, so lengths 0 to 39 are tried, with all three paddings.
  // From i = 4 (148) the bytes also pass 127.
  std::string bytes;
  for (int i = 0; i < 40; ++i) {
    auto decoded = DecodeBase64(EncodeBase64(bytes));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, bytes);
    bytes.push_back(static_cast<char>(i * 37));
  }
  EXPECT_EQ(EncodeBase64("ab"), "YWI=");
  EXPECT_EQ(EncodeBase64("a"), "YQ==");
}

// Only the one encoding of some bytes decodes: text that differs from it
// only in bits no byte uses is refused rather than read as the same bytes.
TEST(Base64Test, DecodesOnlyCanonicalText) {
  struct Case {
    const char* text;
    std::optional<std::string> bytes;  // nothing: refused
  };
  // In "fQ==" the Q is 010000: its top two bits finish the byte and the other four are zero. In
  // "fa==" the a is 011010, with the same top bits but 1010 left over, so it is refused.
  const Case cases[] = {
      {"", std::string()},         {"YQ==", std::string("a")},
      {"YWI=", std::string("ab")}, {"YWJj", std::string("abc")},
      {"fQ==", std::string("}")},  {"/w==", std::string("\xff")},
      {"YQ=a", std::nullopt},      {"Y===", std::nullopt},
      {"fa==", std::nullopt},                               // "}" with four stray bits
      {"YR==", std::nullopt},      {"YWJ=", std::nullopt},  // "ab" with two stray bits
      {"YWL=", std::nullopt},      {"YWJjYR==", std::nullopt},
  };
  for (const Case& c : cases) {
    auto decoded = DecodeBase64(c.text);
    if (!c.bytes) {
      // The message is built only when the expectation fails, which is when there is a value to
      // dereference.
      EXPECT_FALSE(decoded) << c.text << " decoded as " << *decoded;
      continue;
    }
    ASSERT_TRUE(decoded) << c.text << ": " << decoded.error().message();
    EXPECT_EQ(*decoded, *c.bytes) << c.text;
    EXPECT_EQ(EncodeBase64(*decoded), c.text);
  }
}

TEST(CurrentUserTest, NamesTheAccount) {
  auto user = platform::CurrentUser();
  ASSERT_TRUE(user) << user.error().message();
  EXPECT_FALSE(user->name.empty());
  EXPECT_FALSE(user->home.empty());
}

}  // namespace
}  // namespace ondra::wizard::session
