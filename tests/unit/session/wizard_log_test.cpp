/*
 * Appends timestamped lines to the log file named in a store's config entry, and checks what
 * happens when no log is named or the named one cannot be opened.
 */
#include "wizard/components/kx/utils/wizard_log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include <re2/re2.h>

#include "support/working_folder.h"

namespace ondra::wizard::session {
namespace {

using WizardLogTest = ondra::testing::WorkingFolder;
using Config = std::map<std::string, std::string>;

TEST_F(WizardLogTest, AppendsOneTimedLinePerMessage) {
  DataStore data{{"config", Config{{"OndraLog", "OndraLog_20260122_105230.log"}}}};
  Write("OndraLog_20260122_105230.log", "earlier\n");
  WriteToLog("first", data);
  WriteToLog("second line", data);
  const std::string log = ReadFile("OndraLog_20260122_105230.log");
  // The whole file has to match, so a lost earlier line or an extra one fails. The zone is either
  // Z or an offset such as +02:00.
  EXPECT_TRUE(RE2::FullMatch(log,
                             "earlier\n"
                             "[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9:]{8}(Z|[-+][0-9]{2}:[0-9]{2}) first\n"
                             "[0-9-]{10}T[0-9:]{8}(Z|[-+][0-9:]{5}) second line\n"))
      << log;
}

TEST_F(WizardLogTest, NoLogNamedWritesNothing) {
  // No config, a config of the wrong type, and a config without the log's entry.
  for (const DataStore& data : {DataStore{}, DataStore{{"config", std::string("x")}},
                                DataStore{{"config", Config{{"other", "x.log"}}}}}) {
    EXPECT_EQ(LogFileName(data), "");
    WriteToLog("dropped", data);
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder_));
}

TEST_F(WizardLogTest, UnwritableLogEndsTheProcess) {
  DataStore data{{"config", Config{{"OndraLog", "missing/folder/x.log"}}}};
  // The exit happens in a child process; the empty pattern accepts whatever it prints.
  EXPECT_EXIT(WriteToLog("line", data), ::testing::ExitedWithCode(1), "");
}

}  // namespace
}  // namespace ondra::wizard::session
