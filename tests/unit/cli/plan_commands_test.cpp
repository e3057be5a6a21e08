/*
 * Runs the plan commands, the bare program and the wizard through OndraRun, with a simulator in
 * place of the tool. A test writes a parameters file, runs a command and then compares three
 * things: the arguments the simulator recorded, the text on the console and the files left in the
 * scratch folder. The runs have no terminal, so the last two tests see the wizard only up to its
 * failed start.
 */
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <re2/re2.h>

#include "unit/cli/ondra_run.h"

namespace ondra::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kPlanParams =
    "{\n\t\"primary_host\": \"kx-primary.example.test\",\n\t\"console_password\": \"s3cret-pw\",\n"
    "\t\"version\": \"2025.8.0\"\n}";
// The same object as kPlanParams without the white space and with its keys in the same order; the
// two must change together.
constexpr const char* kCompact =
    R"({"primary_host":"kx-primary.example.test","console_password":"s3cret-pw","version":"2025.8.0"})";

TEST(PlanCommands, InstallRunsThePlanInTheProjectFolderAndStreamsItsLines) {
  OndraRun run;
  run.Write("params.json", kPlanParams);
  auto outcome = run.Run({"install", "params.json"});
  ASSERT_EQ(outcome.status, 0) << outcome.all();
  EXPECT_THAT(run.ToolCalls(), ElementsAre(ElementsAre("--no-host-key-check", "plan", "run",
                                                       "corvane::install", "--params", kCompact)));
  // The plan is the last run (the version query comes first).
  std::string cwd = run.Read("tool-calls.jsonl.cwd");
  // Drops the final line end so that rfind meets the one before the last entry: "/a\n/b\n" gives
  // "/b". With a single entry rfind gives npos, and adding 1 wraps to 0, which keeps the whole
  // text.
  cwd.pop_back();
  // The scratch path is resolved first, since the temporary folder may be reached through a
  // symbolic link while a process sees its real working folder.
  EXPECT_EQ(std::filesystem::path(cwd.substr(cwd.rfind('\n') + 1)),
            std::filesystem::canonical(run.dir()) / ".TProject");
  EXPECT_EQ(run.Read(".TProject/VERSION"), "1.1.14\n");
  // Every plan line comes with its local time.
  EXPECT_TRUE(RE2::PartialMatch(
      outcome.out,
      R"(\n\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(Z|[+-]\d\d:\d\d) Starting: plan corvane::install\n)"))
      << outcome.out;
  EXPECT_THAT(outcome.all(), Not(HasSubstr("s3cret-pw")));
}

TEST(PlanCommands, EachActionRunsItsPlanAndReturnsItsOutcome) {
  struct Case {
    std::string command;
    std::string scenario;
    int status;
    std::string failure;
  };
  // A tool that is killed must end Ondra with 1, like a plan that fails; a plan that prints
  // nothing or prints invalid UTF-8 is still a success.
  const Case cases[] = {
      {"install", "fail", 1, "corvane install failed"},
      {"convert", "success", 0, ""},
      {"backup", "fail", 1, "corvane backup failed"},
      {"restore", "killed", 1, "corvane restore failed"},
      {"install", "silent", 0, ""},
      {"install", "non-utf8", 0, ""},
  };
  for (const auto& c : cases) {
    OndraRun run;
    run.Write("params.json", kPlanParams);
    run.SetEnv("TARROW_SIM_SCENARIO", c.scenario);
    auto outcome = run.Run({c.command, "params.json"});
    EXPECT_EQ(outcome.status, c.status) << c.command << " " << c.scenario << "\n" << outcome.all();
    // Stops here unless exactly one plan ran, as the next line indexes that call. Its element 3 is
    // the plan's name, after the host key option, "plan" and "run".
    ASSERT_EQ(run.ToolCalls().size(), 1u);
    EXPECT_EQ(run.ToolCalls()[0][3], "corvane::" + c.command);
    if (!c.failure.empty()) {
      EXPECT_THAT(outcome.err, HasSubstr(c.failure));
    }
  }
}

TEST(PlanCommands, AMegabyteLineNeitherBlocksNorFloodsTheLog) {
  OndraRun run;
  run.Write("params.json", kPlanParams);
  run.SetEnv("TARROW_SIM_SCENARIO", "long-line");
  auto outcome = run.Run({"install", "params.json"});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  // The bound shows that the line is cut on its way to the console; the status above shows that
  // the run still came to its end.
  EXPECT_LT(outcome.out.size(), 200'000u);
}

TEST(PlanCommands, ToolArgumentsFollowTheParameters) {
  OndraRun run;
  run.Write("params.json", kPlanParams);
  // Both spellings feed one list, in order. "verbose" becomes a bare option, "user=admin" an
  // option and its value, and "run-as=a,b" is not split at the comma. "a=b=c" is refused and the
  // empty argument adds nothing, yet the run goes on.
  auto outcome = run.Run({"install", "params.json", "-t", "verbose", "--tarrow-arg", "user=admin",
                          "-t", "a=b=c", "-t", "run-as=a,b", "-t", ""});
  ASSERT_EQ(outcome.status, 0) << outcome.all();
  EXPECT_THAT(
      run.ToolCalls(),
      ElementsAre(ElementsAre("--no-host-key-check", "plan", "run", "corvane::install", "--params",
                              kCompact, "--verbose", "--user", "admin", "--run-as", "a,b")));
  EXPECT_THAT(outcome.out, HasSubstr("Invalid flag: a=… (only one \"=\" is allowed)\n"));
  EXPECT_THAT(outcome.out, HasSubstr("Tarrow flags: [--verbose --user admin --run-as a,b]\n"));
}

TEST(PlanCommands, AByteOrderMarkDoesNotReachTheTool) {
  OndraRun run;
  // The mark is three bytes before the opening brace; the expected parameters are those of a file
  // without it.
  run.Write("params.json", std::string("\xEF\xBB\xBF") + kPlanParams);
  auto outcome = run.Run({"install", "params.json"});
  ASSERT_EQ(outcome.status, 0) << outcome.all();
  EXPECT_THAT(run.ToolCalls(), ElementsAre(ElementsAre("--no-host-key-check", "plan", "run",
                                                       "corvane::install", "--params", kCompact)));
}

TEST(PlanCommands, AMissingFileIsLoggedWithItsCause) {
  OndraRun run;
  auto outcome = run.Run({"install", "missing.json", "--debug"});
  EXPECT_EQ(outcome.status, 1);
  // With --debug the log lines go to standard output, which is why the cause is looked for there
  // and not in err.
  EXPECT_THAT(outcome.out, HasSubstr("msg=\"file does not exist: stat missing.json: No such file "
                                     "or directory\""));
}

TEST(PlanCommands, DebugAddsTheToolsDebugLevelAndNeverShowsAPassword) {
  OndraRun run;
  run.Write("params.json", kPlanParams);
  auto outcome = run.Run({"install", "params.json", "--debug", "-t", "password=hunter2-pw"});
  ASSERT_EQ(outcome.status, 0) << outcome.all();
  auto calls = run.ToolCalls();
  ASSERT_EQ(calls.size(), 1u);
  // The tool gets both passwords in the clear, because it needs them; the checks below cover only
  // what the console shows. The debug level comes after the user's own arguments.
  EXPECT_THAT(calls[0],
              ElementsAre("--no-host-key-check", "plan", "run", "corvane::install", "--params",
                          kCompact, "--password", "hunter2-pw", "--log-level", "debug"));
  EXPECT_THAT(outcome.out, HasSubstr("msg=\"Debug logs enabled\""));
  EXPECT_THAT(outcome.out, HasSubstr("Executing tarrow command: tarrow --no-host-key-check"));
  EXPECT_THAT(outcome.all(), Not(HasSubstr("s3cret-pw")));
  EXPECT_THAT(outcome.all(), Not(HasSubstr("hunter2-pw")));
  // A plan command logs to the console, so --debug must not leave a file of this name.
  EXPECT_FALSE(std::filesystem::exists(run.dir() / "OndraLog.log"));
}

TEST(PlanCommands, TheProjectFolderIsRepairedButExtraFilesStay) {
  OndraRun run;
  run.Write("params.json", kPlanParams);
  ASSERT_EQ(run.Run({"backup", "params.json"}).status, 0);
  // The stream is closed at the end of this statement, so the next run finds the edited file on
  // disk.
  std::ofstream(run.dir() / ".TProject/tarrow-project.yaml", std::ios::app) << "# edited\n";
  run.Write(".TProject/notes.txt", "mine");
  ASSERT_EQ(run.Run({"backup", "params.json"}).status, 0);
  // One changed file of Ondra's own makes the run replace the folder, and the note written beside
  // it goes too.
  EXPECT_THAT(run.Read(".TProject/tarrow-project.yaml"), Not(HasSubstr("# edited")));
  EXPECT_EQ(run.Read(".TProject/notes.txt"), "");  // the whole folder was laid out again

  ASSERT_EQ(run.Run({"backup", "params.json"}).status, 0);
  run.Write(".TProject/notes.txt", "mine");
  ASSERT_EQ(run.Run({"backup", "params.json"}).status, 0);
  // This time no file of the project was altered, so the folder is kept and the extra file with
  // it.
  EXPECT_EQ(run.Read(".TProject/notes.txt"), "mine");
}

TEST(PlanCommands, AToolThatIsNotExecutableCountsAsMissing) {
  OndraRun run;
  run.WithoutTool();
  // Replaces the PATH that Run would set, so the scratch folder is searched first and holds the
  // only "tarrow" put there by the test. Write creates it without the execute permission.
  run.SetEnv("PATH", run.dir().string() + ":/usr/bin:/bin");
  run.Write("tarrow", "#!/bin/sh\necho never\n");
  run.Write("params.json", kPlanParams);
  auto outcome = run.Run({"install", "params.json"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_THAT(outcome.err, HasSubstr("Tarrow is not installed"));
}

TEST(RootCommand, RunsTheWizardAndEndsWithItsOutcome) {
  OndraRun run;
  auto outcome = run.Run({});
  // Standard input is no terminal here: the wizard cannot run.
  EXPECT_EQ(outcome.status, 1) << outcome.all();
  EXPECT_THAT(outcome.err, HasSubstr("wizard failed to start up"));
  // The project folder is laid out even though the wizard could not start.
  EXPECT_EQ(run.Read(".TProject/VERSION"), "1.1.14\n");
}

TEST(WizardCommand, DebugLogGoesToAPrivateFileInTheTimeMessageForm) {
  OndraRun run;
  auto outcome = run.Run({"wizard", "-d"});
  std::filesystem::path logFile;
  // The file's name carries the time of the run, so it is searched for by its pattern. Without a
  // match the path stays empty and the test stops before stat.
  for (const auto& entry : std::filesystem::directory_iterator(run.dir())) {
    if (RE2::FullMatch(entry.path().filename().string(), R"(OndraLog_\d{8}_\d{6}\.log)")) {
      logFile = entry.path();
    }
  }
  ASSERT_FALSE(logFile.empty()) << outcome.all();
  struct stat info {};
  ASSERT_EQ(stat(logFile.c_str(), &info), 0);
  // The mask leaves only the permission bits; 0600 lets the owner read and write and nobody else
  // do either.
  EXPECT_EQ(info.st_mode & 0777, 0600);
  std::ifstream in(logFile);
  std::string line;
  int lines = 0;
  while (std::getline(in, line)) {
    ++lines;
    EXPECT_TRUE(RE2::FullMatch(line, R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(Z|[+-]\d\d:\d\d) .*)"))
        << line;
  }
  // An empty file would pass the loop without a single check.
  EXPECT_GT(lines, 0);
  // The log's level= form must not appear on the console, where the wizard would draw.
  EXPECT_THAT(outcome.out, Not(HasSubstr("level=")));
}

}  // namespace
}  // namespace ondra::testing
