#include "utils/folder_validation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include <ostream>

#include "fixtures.h"

namespace ondra::utils {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using namespace ondra::testing;

const std::vector<ZipEntry> kFiles = {{"VERSION", "1.0.0\n"}, {"a/b/c.txt", "c"}, {"z", "zz"}};

class ValidationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const auto& file : kFiles) {
      fs::create_directories((temp_.path() / file.name).parent_path());
      WriteText(temp_.path() / file.name, file.content);
    }
  }
  Result<bool> Validate(std::string_view manifest) {
    return validateAgainstManifest(fs_, temp_.path().string(), manifest);
  }

  TempFolder temp_;
  FaultyFileSystem fs_;
};

struct ChangeCase {
  std::string name;
  std::function<void(const fs::path&)> change;
  bool valid;
  friend void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }
};

class ValidationChangeTest : public ValidationTest,
                             public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ValidationChangeTest, JudgesTheFolder) {
  GetParam().change(temp_.path());
  auto valid = Validate(MakeManifest(kFiles));
  ASSERT_TRUE(valid) << valid.error().message();
  EXPECT_EQ(*valid, GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ValidationChangeTest,
    ::testing::Values(
        ChangeCase{"Intact", [](const fs::path&) {}, true},
        ChangeCase{"ExtraFile", [](const fs::path& f) { WriteText(f / "a/extra", "x"); }, true},
        ChangeCase{"MissingFile", [](const fs::path& f) { fs::remove(f / "a/b/c.txt"); }, false},
        ChangeCase{"EditedFile", [](const fs::path& f) { WriteText(f / "z", "zZ"); }, false},
        ChangeCase{"EmptiedFile", [](const fs::path& f) { WriteText(f / "VERSION", ""); }, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(ValidationTest, UndecodableManifestFails) {
  auto valid = Validate("{\"files\": [");
  ASSERT_FALSE(valid);
  EXPECT_THAT(valid.error().message(), StartsWith("error decoding manifest:: "));
}

TEST_F(ValidationTest, UnreadableFileFailsNamingIt) {
  fs_.fail_read = true;
  auto valid = Validate(MakeManifest(kFiles));
  ASSERT_FALSE(valid);
  const std::string path = (temp_.path() / "VERSION").string();
  EXPECT_EQ(valid.error().message(), "error calculating hash for " + path +
                                         ": failed to copy file contents to hash " + path +
                                         ": boom");
}

TEST(Sha256Test, DigestIsLowerCaseHex) {
  TempFolder temp;
  WriteText(temp.path() / "abc", "abc");
  EXPECT_EQ(CalculateSHA256(RealFileSystem(), temp / "abc").value(),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Sha256Test, ContentLargerThanOneReadIsHashedWhole) {
  TempFolder temp;
  const std::string big(300'000, 'q');
  WriteText(temp.path() / "big", big);
  EXPECT_EQ(CalculateSHA256(RealFileSystem(), temp / "big").value(), Sha256Hex(big));
}

TEST(Sha256Test, MissingFileFails) {
  TempFolder temp;
  auto hash = CalculateSHA256(RealFileSystem(), temp / "missing");
  ASSERT_FALSE(hash);
  EXPECT_THAT(hash.error().message(), StartsWith("failed to open file " + (temp / "missing")));
  EXPECT_THAT(hash.error().message(), HasSubstr("No such file"));
}

}  // namespace
}  // namespace ondra::utils
