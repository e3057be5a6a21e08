/*
 * Writes answer stores to JSON files and checks the exact text, the permissions and what is left
 * on disk when a write fails. SaveParams encodes the values, makes the folders it needs for the
 * owner alone, and puts the new text in place through a temporary file beside the target. That
 * last step explains several cases here: an old file is replaced whole or kept whole, and a
 * symlink at the target path is replaced rather than followed. The tests use relative paths, which
 * land in the fixture's own folder.
 */
#include "wizard/components/kx/utils/save_params.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "support/working_folder.h"
#include "wizard/components/kx/utils/session_json.h"

namespace ondra::wizard::session {
namespace {

using ::testing::HasSubstr;
using SaveParamsTest = ondra::testing::WorkingFolder;
using Texts = std::vector<std::string>;

// Keys are listed out of order on purpose, since the expected text has them sorted by byte. The
// node count is text and has to keep its quotes.
DataStore InstallParams() {
  return {{"version", std::string("2025.3.1")},
          {"download_mode", std::string("direct")},
          {"primary_host", std::string("primary.example")},
          {"dns_alt_names", Texts{"kx.example", "kx"}},
          {"console_password", std::string("a1@B")},
          {"compiler_hosts", Texts{"c1"}},
          {"is_trial", false},
          {"managed_node_count", std::string("2000")},
          {"disaster_recovery_enabled", true}};
}

TEST_F(SaveParamsTest, FileFormatIsTabIndentedByteOrderedWithoutFinalLineEnd) {
  ASSERT_TRUE(SaveParams(InstallParams(), "data/success_install_20260122_105230.json"));
  EXPECT_EQ(ReadFile("data/success_install_20260122_105230.json"),
            "{\n"
            "\t\"compiler_hosts\": [\n"
            "\t\t\"c1\"\n"
            "\t],\n"
            "\t\"console_password\": \"a1@B\",\n"
            "\t\"disaster_recovery_enabled\": true,\n"
            "\t\"dns_alt_names\": [\n"
            "\t\t\"kx.example\",\n"
            "\t\t\"kx\"\n"
            "\t],\n"
            "\t\"download_mode\": \"direct\",\n"
            "\t\"is_trial\": false,\n"
            "\t\"managed_node_count\": \"2000\",\n"
            "\t\"primary_host\": \"primary.example\",\n"
            "\t\"version\": \"2025.3.1\"\n"
            "}");
  EXPECT_EQ(Permissions("data"), 0700u);
  EXPECT_EQ(Permissions("data/success_install_20260122_105230.json"), 0600u);
}

TEST_F(SaveParamsTest, ValuesOfEveryKindEncode) {
  struct Record {
    int id;
  };
  // An encoder is registered for Record but not for Unknown, so one type is written through it and
  // the other has no way to become JSON.
  RegisterJsonEncoder<Record>([](const Record& r) { return nlohmann::json{{"id", r.id}}; });
  struct Unknown {};
  DataStore data{{"n", 7},
                 {"whole", 3.0},
                 {"half", 0.5},
                 {"nan", std::nan("")},
                 {"list", std::vector<std::any>{std::string("a"), 1, true}},
                 {"record", Record{4}},
                 {"object", std::map<std::string, std::any>{{"k", std::string("v")}}},
                 {"unknown", Unknown{}},
                 {"empty", std::any()},
                 {"bad utf8", std::string("a\xff")}};
  ASSERT_TRUE(SaveParams(data, "all.json"));
  auto read = nlohmann::json::parse(ReadFile("all.json"));
  // "nan" and "unknown" are absent because values without a JSON form are left out with their
  // keys. An empty value is different: it keeps its key and becomes null. The stray 0xff byte
  // turns into U+FFFD.
  EXPECT_EQ(read, nlohmann::json::parse(R"({
    "n": 7, "whole": 3, "half": 0.5, "list": ["a", 1, true], "record": {"id": 4},
    "object": {"k": "v"}, "empty": null, "bad utf8": "a\ufffd"})"));
  // The parsed comparison treats 3 and 3.0 as equal, so the raw text is checked as well. "whole"
  // sorts last among the written keys, hence no comma after it.
  EXPECT_THAT(ReadFile("all.json"), HasSubstr("\"whole\": 3\n}"));
}

TEST_F(SaveParamsTest, NestedFoldersAreMadePrivate) {
  ASSERT_TRUE(SaveParams(DataStore{{"a", 1}}, "./one/two/x.json"));
  EXPECT_EQ(Permissions("one"), 0700u);
  EXPECT_EQ(Permissions("one/two"), 0700u);
  EXPECT_EQ(ReadFile("one/two/x.json"), "{\n\t\"a\": 1\n}");
}

TEST_F(SaveParamsTest, SessionFileGoesToTheWorkingFolder) {
  // The path has no folder part, so there is none to make. An empty store is written as "{}"
  // without a line break.
  ASSERT_TRUE(SaveParams(DataStore{}, ".lastsession"));
  EXPECT_EQ(ReadFile(".lastsession"), "{}");
  EXPECT_EQ(Permissions(".lastsession"), 0600u);
}

TEST_F(SaveParamsTest, ReplacesTheFileWhole) {
  // The old text is far longer than the new one, so leftovers would show if the file were
  // overwritten in place without being cut. Its wider mode must not carry over either.
  Write("p.json", std::string(4096, 'x'));
  std::filesystem::permissions("p.json", std::filesystem::perms(0644));
  ASSERT_TRUE(SaveParams(DataStore{{"a", true}}, "p.json"));
  EXPECT_EQ(ReadFile("p.json"), "{\n\t\"a\": true\n}");
  EXPECT_EQ(Permissions("p.json"), 0600u);
}

// A write that cannot finish must leave the file that was there: here the
// temporary name beside it is longer than a file name may be, so the new
// text never reaches the disk.
TEST_F(SaveParamsTest, FailedWriteKeepsTheOldFile) {
  // 250 characters fit the usual limit of 255 bytes for a file name, so the old file itself can
  // exist.
  const std::string name = std::string(250, 'p');
  Write(name, "old");
  auto saved = SaveParams(DataStore{{"a", 1}}, name);
  ASSERT_FALSE(saved);
  EXPECT_EQ(ReadFile(name), "old");
  // Any entry besides the old file would be a temporary file that was not cleared away.
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
    EXPECT_EQ(entry.path().filename().string(), name) << "left behind";
  }
}

TEST_F(SaveParamsTest, FolderFailureWritesNothing) {
  Write("data", "a file where the folder should be");
  auto saved = SaveParams(DataStore{{"a", 1}}, "data/fail_install_1.json");
  ASSERT_FALSE(saved);
  EXPECT_THAT(saved.error().message(), HasSubstr("error creating folder"));
  EXPECT_EQ(ReadFile("data"), "a file where the folder should be");
}

// A data folder kept elsewhere through a symlink, or a home below a linked
// folder, is where the records go; only the file itself is never written
// through a link.
TEST_F(SaveParamsTest, FoldersReachedThroughSymlinksAreUsed) {
  namespace fs = std::filesystem;
  fs::create_directories("elsewhere/records");
  fs::create_directories("real/home/user");
  fs::create_directory_symlink("elsewhere/records", "data");
  fs::create_directory_symlink("real", "linked");
  struct Case {
    std::string path;
    std::string lands;
  };
  // The links are tried as a relative path, with a leading "./", as an absolute path, and with a
  // folder "new" that must be made on the far side of the link.
  const Case cases[] = {
      {"data/fail_install_1.json", "elsewhere/records/fail_install_1.json"},
      {"./data/success_install_1.json", "elsewhere/records/success_install_1.json"},
      {(folder_ / "linked/home/user/fail_install_2.json").string(),
       "real/home/user/fail_install_2.json"},
      {"linked/home/user/new/x.json", "real/home/user/new/x.json"},
  };
  for (const auto& c : cases) {
    auto saved = SaveParams(DataStore{{"a", 1}}, c.path);
    ASSERT_TRUE(saved) << c.path << ": " << saved.error().message();
    EXPECT_EQ(ReadFile(c.lands), "{\n\t\"a\": 1\n}") << c.path;
  }
  // The folder link has to survive the saves and not be swapped for a real folder.
  EXPECT_TRUE(fs::is_symlink("data"));
}

TEST_F(SaveParamsTest, TheFileItselfIsNeverWrittenThroughASymlink) {
  Write("target.json", "precious");
  std::filesystem::create_directory("data");
  // A relative link target counts from the folder holding the link, so this one points at
  // target.json in the working folder.
  std::filesystem::create_symlink("../target.json", "data/fail_install_1.json");
  ASSERT_TRUE(SaveParams(DataStore{{"a", 1}}, "data/fail_install_1.json"));
  EXPECT_EQ(ReadFile("target.json"), "precious");
  // The link gives way to a regular file with the new text, which is how the old target keeps its
  // content.
  EXPECT_FALSE(std::filesystem::is_symlink("data/fail_install_1.json"));
  EXPECT_EQ(ReadFile("data/fail_install_1.json"), "{\n\t\"a\": 1\n}");
}

}  // namespace
}  // namespace ondra::wizard::session
