/*
 * Tests the check of a folder against its manifest, and the two steps beneath it: decoding the
 * manifest and hashing a file. The validation tests lay out kFiles in a temporary folder, may
 * change something there, and compare it with a manifest made from the unchanged list. A folder
 * that does not match is an answer of false, while a broken manifest or an unreadable file is an
 * error. Decoding is held against nlohmann::json on the same text, and hashing against Sha256Hex
 * or a known digest.
 */
#include "utils/folder_validation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>

#include "fixtures.h"

namespace ondra::utils {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using namespace ondra::testing;

// The nested path makes the tests cover subfolders. VERSION is first, and
// UnreadableFileFailsNamingIt expects the error to name it.
const std::vector<ZipEntry> kFiles = {{"VERSION", "1.0.0\n"}, {"a/b/c.txt", "c"}, {"z", "zz"}};

class ValidationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const auto& file : kFiles) {
      // WriteText needs the parent folder to exist. For VERSION that is the temporary folder
      // itself, and create_directories accepts one that is already there.
      fs::create_directories((temp_.path() / file.name).parent_path());
      WriteText(temp_.path() / file.name, file.content);
    }
  }
  // fs_ behaves as the real file system until a test sets one of its flags.
  Result<bool> Validate(std::string_view manifest) {
    return validateAgainstManifest(fs_, temp_.path().string(), manifest);
  }

  TempFolder temp_;
  FaultyFileSystem fs_;
};

// change edits the folder after SetUp has filled it. PrintTo lets a failure show the case's name
// instead of the raw bytes of the struct.
struct ChangeCase {
  std::string name;
  std::function<void(const fs::path&)> change;
  bool valid;
  friend void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }
};

// Adds the parameter on top of the shared fixture, so plain TEST_F tests can go on using
// ValidationTest without one.
class ValidationChangeTest : public ValidationTest,
                             public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ValidationChangeTest, JudgesTheFolder) {
  GetParam().change(temp_.path());
  auto valid = Validate(MakeManifest(kFiles));
  // The Result and the bool inside it are separate: a missing or edited file must give a verdict
  // of false, not an error.
  ASSERT_TRUE(valid) << valid.error().message();
  EXPECT_EQ(*valid, GetParam().valid);
}

// An extra file is accepted, since only listed files count. EditedFile goes from "zz" to "zZ" and
// keeps its length, so only the content gives it away; the cases after it change the length as
// well.
INSTANTIATE_TEST_SUITE_P(
    Changes, ValidationChangeTest,
    ::testing::Values(
        ChangeCase{"Intact", [](const fs::path&) {}, true},
        ChangeCase{"ExtraFile", [](const fs::path& f) { WriteText(f / "a/extra", "x"); }, true},
        ChangeCase{"MissingFile", [](const fs::path& f) { fs::remove(f / "a/b/c.txt"); }, false},
        ChangeCase{"EditedFile", [](const fs::path& f) { WriteText(f / "z", "zZ"); }, false},
        ChangeCase{"LengthenedFile", [](const fs::path& f) { WriteText(f / "z", "zzz"); }, false},
        ChangeCase{"ShortenedFile", [](const fs::path& f) { WriteText(f / "z", "z"); }, false},
        ChangeCase{"EmptiedFile", [](const fs::path& f) { WriteText(f / "VERSION", ""); }, false}),
    [](const auto& info) { return info.param.name; });

// The manifest as the build writes it takes a quicker road than any other
// JSON; whichever road a text takes, the files read are those the JSON
// document lists.
struct ManifestCase {
  std::string name;
  std::string text;
  friend void PrintTo(const ManifestCase& c, std::ostream* os) { *os << c.name; }
};

class DecodeManifestTest : public ::testing::TestWithParam<ManifestCase> {};

TEST_P(DecodeManifestTest, ReadsWhatTheJsonDocumentLists) {
  const auto json = nlohmann::json::parse(GetParam().text);
  std::vector<FileManifest> expected;
  // Walks an array or an object alike, giving an object's values in key order.
  for (const auto& file : json.at("files")) {
    expected.push_back({file.at("path").get<std::string>(), file.at("hash").get<std::string>()});
  }
  auto manifest = DecodeManifest(GetParam().text);
  ASSERT_TRUE(manifest) << manifest.error().message();
  EXPECT_EQ(manifest->Files, expected);
}

// In FilesAsObject nlohmann::json sorts the keys, so k1's "a" is expected before k2's "b" although
// the text has k2 first. In RepeatedKeyLastWins the second "files" replaces the first, which
// leaves only "c".
INSTANTIATE_TEST_SUITE_P(
    Texts, DecodeManifestTest,
    ::testing::Values(
        ManifestCase{"AsBuilt",
                     "{\n  \"files\": [\n    {\n      \"hash\": \"ab\",\n"
                     "      \"path\": \"a/b\"\n    },\n"
                     "    {\"path\": \"c\", \"hash\": \"cd\"}\n  ]\n}\n"},
        ManifestCase{"NoFiles", R"({"files":[]})"},
        ManifestCase{"OtherKeys",
                     R"({"v":{"x":["y",{}]},"files":[{"path":"a","n":[],"hash":"h"}],"w":"z"})"},
        ManifestCase{"OtherKeyWithNumber", R"({"version":2,"files":[{"path":"a","hash":"h"}]})"},
        ManifestCase{"EscapedPath", R"({"files":[{"path":"a\"b\u00e9","hash":"h"}]})"},
        ManifestCase{"NonAsciiPath", "{\"files\":[{\"path\":\"caf\xc3\xa9\",\"hash\":\"h\"}]}"},
        ManifestCase{
            "RepeatedKeyLastWins",
            R"({"files":[{"path":"a","path":"b","hash":"h"}],"files":[{"path":"c","hash":"h"}]})"},
        ManifestCase{"FilesAsObject",
                     R"({"files":{"k2":{"path":"b","hash":"h"},"k1":{"path":"a","hash":"h"}}})"},
        ManifestCase{"ByteOrderMark", "\xef\xbb\xbf{\"files\":[{\"path\":\"a\",\"hash\":\"h\"}]}"}),
    [](const auto& info) { return info.param.name; });

// Texts that are no manifest fail with the JSON decoder's own error.
TEST(DecodeManifestFailureTest, GivesTheJsonDecodersError) {
  // In turn: a missing hash, a path that is a number, no "files", text after the document, a
  // trailing comma, an array at the top, and no text at all.
  for (const std::string text :
       {R"({"files":[{"path":"a"}]})", R"({"files":[{"path":1,"hash":"h"}]})", R"({"other":[]})",
        R"({"files":[{"path":"a","hash":"h"}]} x)", R"({"files":[{"path":"a","hash":"h"},]})", "[]",
        ""}) {
    std::string expected;
    try {
      const auto json = nlohmann::json::parse(text);
      // Asks for path before hash, as the first error met is the one whose words are expected. If
      // nothing threw, expected would stay empty.
      for (const auto& file : json.at("files")) {
        (void)file.at("path").get<std::string>();
        (void)file.at("hash").get<std::string>();
      }
    } catch (const nlohmann::json::exception& e) {
      expected = e.what();
    }
    auto manifest = DecodeManifest(text);
    ASSERT_FALSE(manifest) << text;
    EXPECT_EQ(manifest.error().message(), expected) << text;
  }
}

TEST_F(ValidationTest, UndecodableManifestFails) {
  // The text breaks off inside the array. Only the prefix is checked, double colon included, which
  // leaves the decoder's wording free.
  auto valid = Validate("{\"files\": [");
  ASSERT_FALSE(valid);
  EXPECT_THAT(valid.error().message(), StartsWith("error decoding manifest:: "));
}

TEST_F(ValidationTest, UnreadableFileFailsNamingIt) {
  // Opening still works with this flag, so the error must come from the copying step. The path
  // appears twice in the message because both the outer and the inner text name it.
  fs_.fail_read = true;
  auto valid = Validate(MakeManifest(kFiles));
  ASSERT_FALSE(valid);
  const std::string path = (temp_.path() / "VERSION").generic_string();
  EXPECT_EQ(valid.error().message(), "error calculating hash for " + path +
                                         ": failed to copy file contents to hash " + path +
                                         ": boom");
}

TEST(Sha256Test, DigestIsLowerCaseHex) {
  TempFolder temp;
  WriteText(temp.path() / "abc", "abc");
  // The well-known digest of "abc", which ties this test to no second implementation.
  EXPECT_EQ(CalculateSHA256(RealFileSystem(), temp / "abc").value(),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Sha256Test, ContentLargerThanOneReadIsHashedWhole) {
  TempFolder temp;
  // More than the 262,144 bytes of one read, so a second read has to bring the other 37,856.
  const std::string big(300'000, 'q');
  WriteText(temp.path() / "big", big);
  EXPECT_EQ(CalculateSHA256(RealFileSystem(), temp / "big").value(), Sha256Hex(big));
}

// A file is read 256 KiB at a time and a short read ends it: sizes on each
// side of one and two reads, and the empty file.
TEST(Sha256Test, ContentAroundTheReadSizeIsHashedWhole) {
  TempFolder temp;
  for (std::size_t size : {0, 1, 262'143, 262'144, 262'145, 524'288}) {
    std::string content(size, 'q');
    // A last byte unlike the rest: at 262,145 bytes the 'z' is alone in the second read, and
    // hashing a leftover 'q' in its place would give another digest.
    if (size > 0) content.back() = 'z';
    WriteText(temp.path() / "file", content);
    EXPECT_EQ(CalculateSHA256(RealFileSystem(), temp / "file").value(), Sha256Hex(content))
        << size << " bytes";
  }
}

TEST(Sha256Test, MissingFileFails) {
  TempFolder temp;
  auto hash = CalculateSHA256(RealFileSystem(), temp / "missing");
  ASSERT_FALSE(hash);
  // The message must name the path, with the system's reason after it.
  EXPECT_THAT(hash.error().message(), StartsWith("failed to open file " + (temp / "missing")));
#ifdef _WIN32
  // The system's own reason follows, in its own wording.
  EXPECT_THAT(hash.error().message(), HasSubstr((temp / "missing") + ": open "));
#else
  EXPECT_THAT(hash.error().message(), HasSubstr("No such file"));
#endif
}

}  // namespace
}  // namespace ondra::utils
