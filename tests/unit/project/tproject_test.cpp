/*
 * Checks how the project folder is laid out from an embedded archive, verified on later starts and
 * replaced when it no longer matches. The fixture points the code at a temporary folder and hands
 * it a file system that counts operations and can be told to fail. Tests usually lay the folder
 * out, change something on disk or in that file system, run the check again, and compare folder
 * snapshots and error texts. The last tests read the version straight from archives built in
 * memory.
 */
#include "utils/tproject.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include <ostream>

#include "fixtures.h"
#include "support/build_paths.h"
#include "utils/log.h"

namespace ondra::utils {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using namespace ondra::testing;

// The project as it stands in the source tree; the folder laid out from the embedded archive must
// equal it.
const fs::path kProjectFolder = fs::path(ondra::test::SourceDir()) / "project";

// The one use is left out on Windows, where the function would otherwise raise an unused warning.
[[maybe_unused]] bool OwnerExecutable(const fs::path& path) {
  return (fs::status(path).permissions() & fs::perms::owner_exec) != fs::perms::none;
}

class ProjectFolderTest : public ::testing::Test {
 protected:
  Result<> Check() { return CheckTarrowProject(pather_, EmbeddedProject(), fs_); }

  // LayOut makes a matching folder, then a marker file that only a
  // re-extraction removes.
  void LayOut() {
    // A failed ASSERT here returns from LayOut only; the calling test still runs on.
    ASSERT_TRUE(Check());
    WriteText(marker_, "left by the user");
    // The counters start again from zero so that a test sees just what its own later check did,
    // not the first layout.
    fs_.removes = 0;
    fs_.made_directories = 0;
  }

  // Members are initialised in this order, and the paths and the pather are built from temp_, so
  // temp_ has to stay first.
  TempFolder temp_;
  fs::path folder_ = temp_.path() / ".TProject";
  // The marker is not part of the project, so it must not itself trigger a replacement;
  // ExtraFileLeavesTheFolderUntouched relies on that too.
  fs::path marker_ = folder_ / "inventory.yaml";
  FixedPather pather_{folder_.string()};
  FaultyFileSystem fs_;
};

TEST_F(ProjectFolderTest, MissingFolderIsLaidOutFromTheArchive) {
  ASSERT_TRUE(Check());

  EXPECT_EQ(ReadText(folder_ / "VERSION"), "1.1.14\n");
  EXPECT_EQ(Snapshot(folder_), Snapshot(kProjectFolder));
#ifndef _WIN32  // no execute bit there
  EXPECT_TRUE(OwnerExecutable(folder_ / "tasks" / "download.sh"));
  EXPECT_FALSE(OwnerExecutable(folder_ / "tasks" / "download.json"));
#endif
}

// Each case damages a laid-out folder; the check must replace the whole
// folder (the marker goes) and restore the project.
struct DamageCase {
  std::string name;
  std::function<void(const fs::path&)> damage;
  friend void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }
};

class DamagedFolderTest : public ProjectFolderTest,
                          public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFolderTest, IsReplaced) {
  LayOut();
  GetParam().damage(folder_);

  ASSERT_TRUE(Check());

  EXPECT_FALSE(fs::exists(marker_));
  EXPECT_EQ(Snapshot(folder_), Snapshot(kProjectFolder));
}

// The version is compared to the last byte: "1.1.14" without its line end counts as outdated
// although the number is right. The other cases keep VERSION intact and must be noticed through
// the project's files themselves.
INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedFolderTest,
    ::testing::Values(
        DamageCase{"OlderVersion", [](const fs::path& f) { WriteText(f / "VERSION", "1.1.13\n"); }},
        DamageCase{"VersionWithoutLineEnd",
                   [](const fs::path& f) { WriteText(f / "VERSION", "1.1.14"); }},
        DamageCase{"EditedFile",
                   [](const fs::path& f) { WriteText(f / "plans/get_infra_summary.pp", "x"); }},
        DamageCase{"DeletedFile", [](const fs::path& f) { fs::remove(f / "tasks/download.ps1"); }},
        DamageCase{"DeletedFolder", [](const fs::path& f) { fs::remove_all(f / "tasks"); }}),
    [](const auto& info) { return info.param.name; });

TEST_F(ProjectFolderTest, ExtraFileLeavesTheFolderUntouched) {
  LayOut();
  const fs::path listed = folder_ / "Ostrandfile";
  // Setting the time back a day makes a rewrite with identical content visible, since the
  // rewritten file would carry a fresh time.
  const auto old_time = fs::last_write_time(listed) - std::chrono::hours(24);
  fs::last_write_time(listed, old_time);
  const auto before = Snapshot(folder_);

  ASSERT_TRUE(Check());

  EXPECT_EQ(Snapshot(folder_), before);
  EXPECT_EQ(fs::last_write_time(listed), old_time);
  EXPECT_EQ(fs_.removes, 0);
  EXPECT_EQ(fs_.made_directories, 0);
}

// A missing VERSION is an error, unlike the other missing files in the damage cases: the folder is
// neither removed nor repaired.
TEST_F(ProjectFolderTest, FolderWithoutVersionFailsAndStaysAsItWas) {
  LayOut();
  fs::remove(folder_ / "VERSION");
  const auto before = Snapshot(folder_);

  auto checked = Check();

  ASSERT_FALSE(checked);
  EXPECT_THAT(checked.error().message(), StartsWith("error reading version file: "));
  EXPECT_EQ(Snapshot(folder_), before);
  EXPECT_EQ(fs_.removes, 0);
}

// Failures of the steps, each with the text the user reads.
struct FailureCase {
  std::string name;
  // True for the steps that are reached only when a folder already exists, such as deleting it or
  // hashing its files.
  bool lay_out_first;
  std::function<void(FaultyFileSystem&, const fs::path&)> arrange;
  std::string expected_prefix;
  friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class CheckFailureTest : public ProjectFolderTest,
                         public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CheckFailureTest, ReportsTheFailingStep) {
  // The layout has to come before the fault is arranged, or LayOut itself would run into the
  // fault.
  if (GetParam().lay_out_first) LayOut();
  GetParam().arrange(fs_, folder_);

  auto checked = Check();

  ASSERT_FALSE(checked);
  EXPECT_THAT(checked.error().message(), StartsWith(GetParam().expected_prefix));
  // The prefix names the step, and the cause given by the failing file system must still be in the
  // message behind it.
  EXPECT_THAT(checked.error().message(), HasSubstr("boom"));
}

// Creating the folder and renaming it into place report the same prefix. Deletion is reached only
// with an outdated VERSION, so that case writes one before it makes removal fail. The hash case
// uses a different switch from the version case, so VERSION can still be read and the run gets as
// far as hashing.
INSTANTIATE_TEST_SUITE_P(
    Steps, CheckFailureTest,
    ::testing::Values(
        FailureCase{"CreateFolder", false,
                    [](FaultyFileSystem& fs, const fs::path&) { fs.fail_make_directory = true; },
                    "error creating project folder: "},
        FailureCase{"RenameIntoPlace", false,
                    [](FaultyFileSystem& fs, const fs::path&) { fs.fail_rename = true; },
                    "error creating project folder: "},
        FailureCase{"DeleteOutdated", true,
                    [](FaultyFileSystem& fs, const fs::path& f) {
                      WriteText(f / "VERSION", "1.1.13\n");
                      fs.fail_remove = true;
                    },
                    "error deleting project: "},
        FailureCase{"ReadVersion", true,
                    [](FaultyFileSystem& fs, const fs::path&) { fs.fail_read_file = true; },
                    "error reading version file: "},
        FailureCase{"HashFile", true,
                    [](FaultyFileSystem& fs, const fs::path&) { fs.fail_read = true; },
                    "error validating project: error calculating hash for "}),
    [](const auto& info) { return info.param.name; });

// VERSION is a good entry and "../x" is refused, so the extraction stops halfway. The project
// folder must not appear in that state, because it would look like a laid-out one to the next
// check.
TEST_F(ProjectFolderTest, InterruptedLayOutLeavesNoProjectFolder) {
  auto checked =
      CheckTarrowProject(pather_, {MakeZip({{"VERSION", "1.1.14\n"}, {"../x", "x"}}), ""}, fs_);

  ASSERT_FALSE(checked);
  EXPECT_THAT(checked.error().message(), StartsWith("illegal file path: "));
  EXPECT_FALSE(fs::exists(folder_));

  // The next start throws the leftover away and lays the project out.
  ASSERT_TRUE(Check());
  EXPECT_EQ(Snapshot(temp_.path()).count(".TProject.partial"), 0u);
  EXPECT_EQ(Snapshot(folder_), Snapshot(kProjectFolder));
}

// A local pather that fails replaces the fixture's. The whole message is compared, so nothing may
// be added around the cause.
TEST_F(ProjectFolderTest, PatherFailureIsWrapped) {
  auto pather = FixedPather::Failing("boom");
  auto checked = CheckTarrowProject(pather, EmbeddedProject(), fs_);
  ASSERT_FALSE(checked);
  EXPECT_EQ(checked.error().message(), "error getting Tarrow project path: boom");
}

// Deletion is idempotent: a folder that is already absent counts as deleted.
TEST_F(ProjectFolderTest, RemovingAMissingFolderSucceeds) {
  EXPECT_TRUE(projectDelete(pather_, fs_));
  auto exists = projectExists(pather_, fs_);
  // The first check is that the question could be answered, the second that the answer is no.
  ASSERT_TRUE(exists);
  EXPECT_FALSE(*exists);
}

// The decoy docs/VERSION comes first, so a lookup by file name alone would return 0.0.1.
TEST(VersionFromZipTest, ReadsTheEntryNamedExactlyVersion) {
  const std::string archive = MakeZip({{"docs/VERSION", "0.0.1\n"}, {"VERSION", "2.0.0\n"}});
  EXPECT_EQ(getVersionFromZip(archive).value(), "2.0.0\n");
}

// An archive without the entry is not an error; callers get an empty text instead.
TEST(VersionFromZipTest, NoVersionEntryGivesEmptyText) {
  EXPECT_EQ(getVersionFromZip(MakeZip({{"README", "x"}})).value(), "");
}

TEST(VersionFromZipTest, BytesThatAreNoArchiveFail) {
  auto version = getVersionFromZip("not a zip archive");
  ASSERT_FALSE(version);
  EXPECT_THAT(version.error().message(), StartsWith("error reading zip archive: "));
}

TEST(VersionFromZipDeathTest, UnreadableVersionEntryEndsTheProcess) {
  // The search works only while MakeZip stores content uncompressed. Six bytes replace six, so the
  // sizes and offsets in the archive stay valid and just the checksum is wrong.
  std::string archive = MakeZip({{"VERSION", "1.1.14\n"}});
  // Damage the stored content so that its checksum no longer matches.
  archive.replace(archive.find("1.1.14"), 6, "9.9.99");
  auto run = [&archive] {
    // The death test matches what the child process writes to stderr, so the log is sent there.
    // The size is passed because a string_view need not end in a zero byte.
    log::UseWriter([](std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); });
    (void)getVersionFromZip(archive);
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(1), "Error opening VERSION file: ");
}

}  // namespace
}  // namespace ondra::utils
