/*
 * Checks extraction of zip archives built in memory into a folder below a temporary one. Tests
 * prepare the folder, sometimes with links or old files in it, call Unzip, and then compare a
 * snapshot of the disk or the start of the error message. Many of them look beyond the target
 * folder as well, because entries and links must not cause writes outside it. Damaged and intact
 * contents are run in two sizes to reach both ways of writing an entry.
 */
#include "utils/unzip.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include "fixtures.h"

namespace ondra::utils {
namespace {

using ::testing::StartsWith;
using namespace ondra::testing;

class UnzipTest : public ::testing::Test {
 protected:
  TempFolder temp_;
  // Neither folder is made by the fixture: a test that needs one to exist beforehand creates it,
  // and otherwise Unzip has to create folder_ itself.
  fs::path folder_ = temp_.path() / "project";
  fs::path outside_ = temp_.path() / "outside";
};

TEST_F(UnzipTest, ExtractsFoldersAndFilesWithTheirModes) {
  // No entry exists for "deep" or "deep/er", so their folders must be made from the file's path.
  // The modes are octal; 04755 is 0755 plus the set-user-id bit, which must not reach the disk.
  const std::string archive = MakeZip({{"bin/", "", 0755},
                                       {"bin/run.sh", "#!/bin/sh\n", 0755},
                                       {"deep/er/note.txt", "note", 0644},
                                       {"setuid", "s", 04755},
                                       {"empty", "", 0644}});

  auto unzipped = Unzip(archive, folder_.string());
  ASSERT_TRUE(unzipped) << unzipped.error().message();

  // The snapshot maps relative paths to contents, with "<folder>" for a directory, so an
  // unexpected extra file would fail the comparison too.
  EXPECT_EQ(Snapshot(folder_), (std::map<std::string, std::string>{{"bin", "<folder>"},
                                                                   {"bin/run.sh", "#!/bin/sh\n"},
                                                                   {"deep", "<folder>"},
                                                                   {"deep/er", "<folder>"},
                                                                   {"deep/er/note.txt", "note"},
                                                                   {"empty", ""},
                                                                   {"setuid", "s"}}));
  const auto perms = [&](const char* name) { return fs::status(folder_ / name).permissions(); };
  EXPECT_NE(perms("bin/run.sh") & fs::perms::owner_exec, fs::perms::none);
  EXPECT_EQ(perms("deep/er/note.txt") & fs::perms::owner_exec, fs::perms::none);
  EXPECT_EQ(perms("setuid") & fs::perms::set_uid, fs::perms::none);
}

TEST_F(UnzipTest, ReplacesExistingFilesWhole) {
  fs::create_directories(folder_);
  // The old text is longer than the new one, so writing without truncating would leave its tail
  // behind "new".
  WriteText(folder_ / "a.txt", "a much longer old content that must not survive");

  ASSERT_TRUE(Unzip(MakeZip({{"a.txt", "new"}}), folder_.string()));

  EXPECT_EQ(ReadText(folder_ / "a.txt"), "new");
}

// Entries that would land outside the folder. The ones before stay written,
// the one that fails ends the extraction, nothing reaches outside.
struct EscapeCase {
  std::string name;
  std::string entry;
  std::string target;  // relative to the temporary folder, or absolute
  friend void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }
};

class UnzipEscapeTest : public UnzipTest, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(UnzipEscapeTest, FailsNamingTheTarget) {
  const std::string archive =
      MakeZip({{"first.txt", "1"}, {GetParam().entry, "escaped"}, {"after.txt", "2"}});

  auto unzipped = Unzip(archive, folder_.string());

  ASSERT_FALSE(unzipped);
  // The message names the resolved target, not the entry as written: "a/../../x" below
  // temp/project climbs out and is reported as temp/x.
  const fs::path target = fs::path(GetParam().target).is_absolute()
                              ? fs::path(GetParam().target)
                              : temp_.path() / GetParam().target;
  EXPECT_EQ(unzipped.error().message(),
            "illegal file path: " + target.lexically_normal().generic_string());
  // For the entry "./" the target is the folder itself, which exists by then because first.txt was
  // written into it.
  if (target != folder_) {
    EXPECT_FALSE(fs::exists(target));
  }
  // Taken over the whole temporary folder, this shows three things at once: first.txt stays,
  // after.txt was not reached, and no sibling or intermediate folder was made for the refused
  // entry.
  EXPECT_EQ(Snapshot(temp_.path()), (std::map<std::string, std::string>{
                                        {"project", "<folder>"}, {"project/first.txt", "1"}}));
}

// "project-other" begins with the text "project", so a plain string prefix comparison would accept
// it as inside; the comparison has to respect path components.
INSTANTIATE_TEST_SUITE_P(Entries, UnzipEscapeTest,
                         ::testing::Values(EscapeCase{"ParentOfFolder", "../x", "x"},
                                           EscapeCase{"ClimbsAfterDescending", "a/../../x", "x"},
                                           EscapeCase{"SiblingWithSamePrefix", "../project-other/x",
                                                      "project-other/x"},
                                           EscapeCase{"Absolute", "/tmp/ondra-unzip-absolute-x",
                                                      "/tmp/ondra-unzip-absolute-x"},
                                           EscapeCase{"FolderItself", "./", "project"}),
                         [](const auto& info) { return info.param.name; });

// The entry's path looks harmless as text, and only the link on disk leads outside. Extraction
// must fail here instead of following the link.
TEST_F(UnzipTest, RefusesAFolderSymlinkPlantedInside) {
  fs::create_directories(folder_);
  fs::create_directories(outside_);
  fs::create_directory_symlink(outside_, folder_ / "plans");

  auto unzipped = Unzip(MakeZip({{"plans/get.pp", "plan"}}), folder_.string());

  ASSERT_FALSE(unzipped);
  EXPECT_THAT(unzipped.error().message(), StartsWith("error creating directory: "));
  EXPECT_TRUE(fs::is_empty(outside_));
}

// A link in the place of the file itself is handled differently from a linked folder: the link is
// replaced by a regular file, and its target keeps its content.
TEST_F(UnzipTest, ReplacesAFileSymlinkInsteadOfWritingThroughIt) {
  fs::create_directories(folder_);
  fs::create_directories(outside_);
  WriteText(outside_ / "secret", "untouched");
  fs::create_symlink(outside_ / "secret", folder_ / "VERSION");

  ASSERT_TRUE(Unzip(MakeZip({{"VERSION", "1.1.14\n"}}), folder_.string()));

  EXPECT_EQ(ReadText(outside_ / "secret"), "untouched");
  EXPECT_FALSE(fs::is_symlink(folder_ / "VERSION"));
  EXPECT_EQ(ReadText(folder_ / "VERSION"), "1.1.14\n");
}

// An entry is checked before its file is made, or, when too large to be
// held at once, its file is removed when the check fails at the end.
struct UnzipDamageCase {
  std::string name;
  std::size_t size;
  friend void PrintTo(const UnzipDamageCase& c, std::ostream* os) { *os << c.name; }
};

class UnzipDamageTest : public UnzipTest, public ::testing::WithParamInterface<UnzipDamageCase> {};

TEST_P(UnzipDamageTest, DamagedEntryLeavesNoFileBehind) {
  std::string content(GetParam().size, 'x');
  // The marker text is 16 bytes long, so it replaces 16 filler bytes and the size stays as given.
  // With 40 bytes it takes positions 20 to 35.
  content.replace(content.size() / 2, 16, "original content");
  std::string archive = MakeZip({{"good.txt", "good"}, {"bad.txt", content}});
  // Equal lengths keep the archive's structure valid, so the damage shows only in the checksum of
  // bad.txt. As the search is for plain text, the entry must be stored uncompressed.
  archive.replace(archive.find("original content"), 8, "ORIGINAL");

  auto unzipped = Unzip(archive, folder_.string());

  ASSERT_FALSE(unzipped);
  EXPECT_THAT(unzipped.error().message(), StartsWith("error copying file: "));
  EXPECT_EQ(Snapshot(folder_), (std::map<std::string, std::string>{{"good.txt", "good"}}));
}

TEST_P(UnzipDamageTest, IntactEntryIsWrittenWhole) {
  std::string content(GetParam().size, 'x');
  // A letter every 4093 bytes makes lost, repeated or swapped blocks visible, since the step does
  // not line up with power-of-two buffer sizes. At 4093 the remainder by 26 is 11, which gives
  // 'l'. The small size gets only the 'a' at position 0.
  for (std::size_t i = 0; i < content.size(); i += 4093)
    content[i] = static_cast<char>('a' + i % 26);

  ASSERT_TRUE(Unzip(MakeZip({{"file", content}}), folder_.string()));

  EXPECT_EQ(ReadText(folder_ / "file"), content);
}

// The large size is 4,194,304 + 12,345 = 4,206,649 bytes, a little over 4 MiB and not a multiple
// of it, so its last part is a short one.
INSTANTIATE_TEST_SUITE_P(Sizes, UnzipDamageTest,
                         ::testing::Values(UnzipDamageCase{"Small", 40},
                                           UnzipDamageCase{"LargerThanHeldAtOnce",
                                                           (4 << 20) + 12'345}),
                         [](const auto& info) { return info.param.name; });

// A file in an entry's place is replaced by a new one: it takes the entry's
// mode, and another name of the old file keeps the old content.
TEST_F(UnzipTest, ReplacesAnExistingFileWithANewOne) {
  fs::create_directories(folder_);
  fs::create_directories(outside_);
  WriteText(folder_ / "run.sh", "old");
  // The old file is executable and the entry is not, so a mode left over from the old file would
  // be noticed.
  fs::permissions(folder_ / "run.sh", fs::perms::owner_all);
  // Both names share one file on disk. Writing into it in place would change the content under the
  // other name as well.
  fs::create_hard_link(folder_ / "run.sh", outside_ / "other-name");

  ASSERT_TRUE(Unzip(MakeZip({{"run.sh", "new", 0644}}), folder_.string()));

  EXPECT_EQ(ReadText(folder_ / "run.sh"), "new");
  EXPECT_EQ(fs::status(folder_ / "run.sh").permissions() & fs::perms::owner_exec, fs::perms::none);
  EXPECT_EQ(ReadText(outside_ / "other-name"), "old");
}

// Files and links are replaced, but a directory is not: extraction fails and leaves it there.
TEST_F(UnzipTest, AFolderInAFilesPlaceFails) {
  fs::create_directories(folder_ / "VERSION");

  auto unzipped = Unzip(MakeZip({{"VERSION", "1.1.14\n"}}), folder_.string());

  ASSERT_FALSE(unzipped);
  EXPECT_THAT(unzipped.error().message(), StartsWith("error opening file: "));
  EXPECT_TRUE(fs::is_directory(folder_ / "VERSION"));
}

// The text opens with the same two letters as a zip signature, so a look at those alone would not
// be enough to reject it.
TEST_F(UnzipTest, BytesThatAreNoArchiveFail) {
  auto unzipped = Unzip("PK but not really", folder_.string());
  ASSERT_FALSE(unzipped);
  EXPECT_THAT(unzipped.error().message(), StartsWith("error reading zip archive: "));
}

}  // namespace
}  // namespace ondra::utils
