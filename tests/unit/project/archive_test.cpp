// The embedded project: its archive and manifest against project/ in the
// source tree, the archive tool's determinism, and the record that ties the
// content to its VERSION.

#include <zip.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>

#include "embedded/ondra_embedded.h"
#include "fixtures.h"
#include "support/build_paths.h"
#include "utils/tproject.h"
#include "utils/unzip.h"

namespace ondra::utils {
namespace {

using namespace ondra::testing;

const fs::path kSource = fs::path(ondra::test::SourceDir()) / "project";
// Two parent_path() calls drop the binary's name and then its folder, so a binary at
// build/bin/ondra gives build/tools/ondra_make_archive.
const fs::path kArchiveTool = fs::path(ondra::test::OndraBinary()).parent_path().parent_path() /
                              "tools" / "ondra_make_archive";

// mode is the upper half of the external attributes, file type and permissions together: a plain
// file reads 0100644, not 0644.
struct ArchivedEntry {
  std::string name;
  zip_uint16_t method;
  unsigned mode;
  time_t mtime;
};

// Keeps the archive's own index order, so that callers can check it. An archive that does not open
// records a failure and gives an empty list.
std::vector<ArchivedEntry> ListArchive(std::string_view bytes) {
  auto archive = OpenZip(bytes);
  EXPECT_TRUE(archive);
  std::vector<ArchivedEntry> entries;
  if (!archive) return entries;
  const zip_int64_t count = zip_get_num_entries(archive->get(), 0);
  for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
    zip_stat_t stat;
    zip_stat_index(archive->get(), i, 0, &stat);
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    zip_file_get_external_attributes(archive->get(), i, 0, &system, &attributes);
    // The upper 16 bits hold a Unix mode only if the entry says it comes from Unix; the shift
    // below relies on that.
    EXPECT_EQ(system, ZIP_OPSYS_UNIX) << stat.name;
    entries.push_back({stat.name, stat.comp_method, attributes >> 16, stat.mtime});
  }
  return entries;
}

// SourceFiles lists project/'s files depth first, each folder's entries by
// name.
void SourceFiles(const fs::path& folder, const std::string& prefix, std::vector<std::string>& out) {
  std::vector<fs::path> children;
  for (const auto& child : fs::directory_iterator(folder)) children.push_back(child.path());
  // directory_iterator promises no order, so the sort makes the walk repeatable. It compares names
  // within one folder: a/x comes before a.txt here, though by bytes of the whole path '.' sorts
  // before '/'.
  std::sort(children.begin(), children.end(),
            [](const auto& a, const auto& b) { return a.filename() < b.filename(); });
  for (const auto& child : children) {
    const std::string name = prefix + child.filename().string();
    if (fs::is_directory(child)) {
      // The slash turns the child's path into the prefix for all below it, giving names such as
      // a/b/c.txt. Folders themselves are not listed, so an empty one leaves no trace.
      SourceFiles(child, name + "/", out);
    } else {
      out.push_back(name);
    }
  }
}

TEST(EmbeddedDataTest, CarriesTheArchiveAndTheManifestByName) {
  const auto all = embedded::project::All();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].name, "project.zip");
  EXPECT_EQ(all[1].name, "manifest.json");
  EXPECT_EQ(embedded::project::Find("manifest.json"), all[1].data);
  // Find() needs the whole name, with its ending.
  EXPECT_FALSE(embedded::project::Find("project"));
}

TEST(EmbeddedArchiveTest, EntriesAreSortedWithFixedTimesAndNormalModes) {
  const auto entries = ListArchive(EmbeddedProject().archive);
  // front() below needs at least one entry, so an empty list must stop the test.
  ASSERT_FALSE(entries.empty());
  EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(),
                             [](const auto& a, const auto& b) { return a.name < b.name; }));
  for (const auto& entry : entries) {
    SCOPED_TRACE(entry.name);
    // Comparing with the first entry's time checks that all are equal without tying the test to a
    // certain value.
    EXPECT_EQ(entry.mtime, entries.front().mtime);
    const bool folder = entry.name.back() == '/';
    const bool script = entry.name.ends_with(".sh");
    EXPECT_EQ(entry.mode, folder ? 040755u : script ? 0100755u : 0100644u);
    const bool stored = folder || entry.name == "VERSION";
    EXPECT_EQ(entry.method, stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE);
  }
}

TEST(EmbeddedArchiveTest, MatchesTheSourceFolderWhenExtracted) {
  TempFolder temp;
  ASSERT_TRUE(Unzip(EmbeddedProject().archive, temp / "p"));
  // The maps must match both ways: a missing file, an extra one or other bytes each fail. Modes
  // are not part of a snapshot.
  EXPECT_EQ(Snapshot(temp.path() / "p"), Snapshot(kSource));
}

TEST(EmbeddedManifestTest, ListsEveryFileInWalkOrderWithItsDigest) {
  const auto manifest = nlohmann::json::parse(EmbeddedProject().manifest);
  std::vector<std::string> listed;
  for (const auto& file : manifest.at("files")) {
    const std::string path = file.at("path");
    listed.push_back(path);
    // The digest is taken from the source tree, not from the archive. A listed path that does not
    // exist makes ReadText throw, which fails the test.
    EXPECT_EQ(file.at("hash"), Sha256Hex(ReadText(kSource / path))) << path;
  }
  std::vector<std::string> expected;
  SourceFiles(kSource, "", expected);
  EXPECT_EQ(listed, expected);
}

// Runs the tool as its own process and returns the bytes it wrote. The quotes keep a path with
// spaces one argument. A failing tool is recorded without stopping, and ReadText then throws if
// there is no output.
std::string BuildArchive(const fs::path& project, const fs::path& output) {
  const std::string command =
      "'" + kArchiveTool.string() + "' '" + project.string() + "' '" + output.string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return ReadText(output);
}

TEST(ArchiveToolTest, SameContentGivesTheSameBytes) {
  TempFolder temp;
  // A copy has other timestamps and may list its folders in another order.
  fs::copy(kSource, temp.path() / "copy", fs::copy_options::recursive);
  fs::last_write_time(temp.path() / "copy" / "VERSION", fs::file_time_type::clock::now());

  const std::string first = BuildArchive(kSource, temp.path() / "a.zip");
  const std::string second = BuildArchive(temp.path() / "copy", temp.path() / "b.zip");

  // Two empty results would also be equal, so that is ruled out first.
  EXPECT_FALSE(first.empty());
  EXPECT_TRUE(first == second) << "the archive depends on more than the content";
  EXPECT_TRUE(first == EmbeddedProject().archive) << "the embedded archive is out of date";
}

// The digest tools/update_project_lock.sh computes: one line
// "<mode> <path> <sha256>" per file but VERSION, in byte order of the path.
std::string ContentDigest() {
  std::vector<std::string> files;
  SourceFiles(kSource, "", files);
  std::sort(files.begin(), files.end());
  std::string lines;
  for (const auto& file : files) {
    // VERSION stays out so that raising the version alone leaves the content digest as it was.
    if (file == "VERSION") continue;
    // Only the owner's execute bit counts, so modes 0700 and 0755 both give "755" and a different
    // umask does not change the digest.
    const bool executable =
        (fs::status(kSource / file).permissions() & fs::perms::owner_exec) != fs::perms::none;
    lines +=
        (executable ? "755 " : "644 ") + file + " " + Sha256Hex(ReadText(kSource / file)) + "\n";
  }
  return Sha256Hex(lines);
}

// Gives the rest of the first line that starts with the key and a space: "version 2.0" gives "2.0"
// for "version". The space keeps a longer word such as "versions" from matching. A missing key
// gives an empty string.
std::string LockField(const std::string& lock, const std::string& key) {
  std::istringstream lines(lock);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with(key + " ")) return line.substr(key.size() + 1);
  }
  return "";
}

TEST(ProjectLockTest, ContentChangesOnlyWithANewVersion) {
  const std::string lock = ReadText(fs::path(ondra::test::SourceDir()) / "project.lock");
  std::string version = ReadText(kSource / "VERSION");
  // LockField's lines come without their newline, so VERSION's must go before the two are
  // compared.
  if (!version.empty() && version.back() == '\n') version.pop_back();
  const bool same_version = LockField(lock, "version") == version;
  const bool same_content = LockField(lock, "content") == ContentDigest();

  // Fails only for new content under the old version. New content with a raised version passes
  // here but fails the next check until the lock is rewritten.
  EXPECT_TRUE(same_content || !same_version)
      << "project/ changed but project/VERSION did not: raise project/VERSION, then run "
         "bash tools/update_project_lock.sh";
  EXPECT_TRUE(same_content && same_version) << "project.lock does not record project/ " << version
                                            << ": run bash tools/update_project_lock.sh";
}

}  // namespace
}  // namespace ondra::utils
