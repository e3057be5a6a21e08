/*
 * Checks which saved sessions are offered for loading and where each one resumes. ListSessions
 * puts the last session ahead of the records that ListRecords finds in the data folder, and both
 * return either entries or an error. ResumeRecord then decides from a record's path alone, while
 * ResumeLastSession decides from the loaded values. The listing tests use relative paths, so they
 * depend on the fixture's working folder.
 */
#include "wizard/components/kx/screens/loadSession/sessionFiles.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/working_folder.h"

namespace ondra::wizard::screens::loadSession {
namespace {

using SessionFiles = ondra::testing::WorkingFolder;

// Keeps the order of the entries, so comparing the result checks the sorting too.
std::vector<std::string> Names(const std::vector<SessionEntry>& entries) {
  std::vector<std::string> names;
  for (const auto& entry : entries) names.push_back(entry.name);
  return names;
}

TEST(RecordName, NeedsMoreThanTheSuffix) {
  struct Case {
    const char* name;
    bool record;
  };
  // The suffix has to end the name and have something before it: ".json" is nothing but suffix,
  // "x.json.bak" has it in the middle, and "json" lacks the dot.
  for (auto [name, record] : std::vector<Case>{{".json", false},
                                               {"a.json", true},
                                               {"success_install_1.json", true},
                                               {"notes.txt", false},
                                               {"x.json.bak", false},
                                               {"json", false}}) {
    EXPECT_EQ(IsRecordName(name), record) << name;
  }
}

TEST_F(SessionFiles, NothingToOfferInAnEmptyFolder) {
  // Neither .lastsession nor the data folder has been written here; their absence gives an empty
  // list, not an error.
  auto sessions = ListSessions();
  ASSERT_TRUE(sessions.has_value()) << sessions.error().message();
  EXPECT_TRUE(sessions->empty());
}

TEST_F(SessionFiles, LastSessionFirstThenTheTenNewestRecords) {
  Write(".lastsession");
  // A higher age means an older file, so 100 is the newest of twelve records and 111 the oldest.
  // The ten newest are 100 to 109, which with the last session makes 11 entries; 110 and 111 drop
  // out.
  for (int age = 0; age < 12; ++age) {
    Write("data/fail_install_" + std::to_string(100 + age) + ".json", "{}", age);
  }
  auto sessions = ListSessions();
  ASSERT_TRUE(sessions.has_value()) << sessions.error().message();
  ASSERT_EQ(sessions->size(), 11u);
  EXPECT_EQ((*sessions)[0], (SessionEntry{"Last session", ".lastsession"}));
  EXPECT_EQ((*sessions)[1], (SessionEntry{"fail_install_100", "./data/fail_install_100.json"}));
  EXPECT_EQ((*sessions)[10], (SessionEntry{"fail_install_109", "./data/fail_install_109.json"}));
}

TEST_F(SessionFiles, RecordsAreOrderedByTimeNotByName) {
  // Ages 10, 20 and 30 belong to b, c and a, an order that sorting by name in either direction
  // would not give.
  Write("data/success_install_a.json", "{}", 30);
  Write("data/success_install_b.json", "{}", 10);
  Write("data/fail_upgrade_c.json", "{}", 20);
  auto records = ListRecords("./data");
  ASSERT_TRUE(records.has_value()) << records.error().message();
  EXPECT_EQ(Names(*records),
            (std::vector<std::string>{"success_install_b", "fail_upgrade_c", "success_install_a"}));
}

TEST_F(SessionFiles, SkipsWhatCannotBeLoaded) {
  Write("data/notes.txt");
  Write("data/.json");
  // A folder is not offered even when its name is that of a proper record.
  std::filesystem::create_directories("data/folder_install_1.json");
  // Creating the inner folder makes .lastsession a folder as well, so no last session is listed.
  std::filesystem::create_directories(".lastsession/inside");
  Write("data/fail_install_1.json");
  auto sessions = ListSessions();
  ASSERT_TRUE(sessions.has_value()) << sessions.error().message();
  EXPECT_EQ(Names(*sessions), (std::vector<std::string>{"fail_install_1"}));
}

TEST_F(SessionFiles, RecordsFolderThatIsAFileIsAnError) {
  // Unlike a missing data folder, a plain file in its place is reported, and the message has to
  // name the path.
  Write("data", "not a folder");
  auto sessions = ListSessions();
  ASSERT_FALSE(sessions.has_value());
  EXPECT_NE(sessions.error().message().find("./data"), std::string::npos);
}

TEST(ResumeRecord, SecondPartOfThePathChoosesTheWorkflow) {
  struct Case {
    const char* path;
    Resume resume;
  };
  // The word after the first underscore decides: "install" gives kxInstall, while "upgrade" and
  // "convert" both give kxUpgrade. An unknown word such as "backup", or a name with no further
  // part after the word as in fail_install.json, gives an empty Resume.
  for (const auto& [path, resume] :
       std::vector<Case>{{"./data/success_install_20260122_105230.json", {"kxInstall", true}},
                         {"./data/fail_install_20260122_105230.json", {"kxInstall", true}},
                         {"./data/fail_upgrade_20260122_105230.json", {"kxUpgrade", false}},
                         {"./data/success_convert_20260122_105230.json", {"kxUpgrade", false}},
                         {"./data/fail_backup_20260122_105230.json", {}},
                         {"./data/fail_install.json", {}},
                         {"./data/notes.json", {}},
                         {"", {}}}) {
    EXPECT_EQ(ResumeRecord(path), resume) << path;
  }
}

TEST(ResumeLastSession, WorkflowAndPlanningStageFromTheSession) {
  struct Case {
    const char* label;
    DataStore loaded;
    Resume resume;
  };
  // The flag turns true for an install once is_trial is true or p1_compiler_count holds a number;
  // is_trial false or a count stored as text leaves it false. Without a known workflow stored as
  // text the result is empty, even when is_trial is true.
  std::vector<Case> cases = {
      {"fresh install", {{"workflow", std::string("kxInstall")}}, {"kxInstall", false}},
      {"try-out planned",
       {{"workflow", std::string("kxInstall")}, {"is_trial", true}},
       {"kxInstall", true}},
      {"try-out refused",
       {{"workflow", std::string("kxInstall")}, {"is_trial", false}},
       {"kxInstall", false}},
      {"compilers counted",
       {{"workflow", std::string("kxInstall")}, {"p1_compiler_count", 2.0}},
       {"kxInstall", true}},
      {"count as text is no count",
       {{"workflow", std::string("kxInstall")}, {"p1_compiler_count", std::string("2")}},
       {"kxInstall", false}},
      {"upgrade", {{"workflow", std::string("kxUpgrade")}}, {"kxUpgrade", false}},
      {"no workflow chosen", {{"workflow", std::string("")}, {"is_trial", true}}, {}},
      {"workflow missing", {}, {}},
      {"unknown workflow", {{"workflow", std::string("kxDance")}}, {}},
      {"workflow not text", {{"workflow", 1.0}}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ResumeLastSession(c.loaded), c.resume) << c.label;
}

}  // namespace
}  // namespace ondra::wizard::screens::loadSession
