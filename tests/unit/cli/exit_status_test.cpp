// Every run whose job was not done ends with a status other than 0 and says
// why on standard error, once; a run that did its job ends with 0.

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "unit/cli/ondra_run.h"

namespace ondra::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kValidParams = R"({"primary_host":"kx-primary.example.test"})";

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa". The part must not be empty, as an empty one would match at every position.
std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// Rows fill this by position, so a new field belongs at the end, with a default, or every row
// shifts. A row may stop early: the wizard rows leave quietOut and planRuns at false.
struct ExitCase {
  const char* name;
  std::vector<std::string> args;
  std::map<std::string, std::string> env;
  bool withTool = true;
  int status = 1;
  std::string reason;     // on standard error exactly once; empty: nothing there
  bool quietOut = false;  // nothing at all on standard output
  bool planRuns = false;  // the plan was handed to the tool
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name on a failure;
// without it the struct would appear as raw bytes.
void PrintTo(const ExitCase& c, std::ostream* out) { *out << c.name; }

// Must stay above kCases: both are built at run time, in the order they stand in this file, and
// the rows below append this text.
const std::string kRange = "Please upgrade to version 3.17.0 up to but not including 6.0.0.";

// The versions sit on both sides of each bound: 3.16.9 is refused and 3.17.0 runs, 5.9.9 runs and
// 6.0.0 is refused. An escape byte is expected as "?" in a tool version but as the four characters
// \x1b in a file name.
const ExitCase kCases[] = {
    // Standard input is a pipe here, never a terminal: the wizard cannot run.
    {"RootWithoutATerminal", {}, {}, true, 1, "wizard failed to start up: "},
    {"RootWithDebugWithoutATerminal", {"-d"}, {}, true, 1, "wizard failed to start up: "},
    {"WizardWithoutATerminal", {"wizard"}, {}, true, 1, "wizard failed to start up: "},
    {"PlanWithoutTheTool",
     {"install", "p.json"},
     {},
     false,
     1,
     "Tarrow is not installed Exiting..."},
    {"ToolTooOld",
     {"install", "p.json"},
     {{"TARROW_SIM_VERSION", "3.0.0"}},
     true,
     1,
     "Tarrow version 3.0.0 is not supported. " + kRange,
     true},
    {"ToolJustTooOld",
     {"backup", "p.json"},
     {{"TARROW_SIM_VERSION", "3.16.9"}},
     true,
     1,
     "Tarrow version 3.16.9 is not supported. " + kRange,
     true},
    {"OldestSupportedTool",
     {"install", "p.json"},
     {{"TARROW_SIM_VERSION", "3.17.0"}},
     true,
     0,
     "",
     false,
     true},
    {"NewestSupportedTool",
     {"install", "p.json"},
     {{"TARROW_SIM_VERSION", "5.9.9"}},
     true,
     0,
     "",
     false,
     true},
    {"ToolTooNew",
     {"upgrade", "p.json"},
     {{"TARROW_SIM_VERSION", "6.0.0"}},
     true,
     1,
     "Tarrow version 6.0.0 is not supported: it is newer than this Ondra works with. Please "
     "install a Tarrow version from 3.17.0 up to but not including 6.0.0",
     true},
    {"ToolVersionNotAVersion",
     {"install", "p.json"},
     {{"TARROW_SIM_VERSION", "tarrow \x1b[31mnightly"}},
     true,
     1,
     "Tarrow version tarrow ?[31mnightly is not supported. " + kRange,
     true},
    {"ToolVersionQueryFails",
     {"install", "p.json"},
     {{"TARROW_SIM_EXIT_CODE", "3"}},
     true,
     1,
     "cannot read the Tarrow version: tarrow --version ended with status 3. Ondra works with "
     "Tarrow 3.17.0 up to but not including 6.0.0.",
     true},
    {"WrongFlag", {"install", "p.json", "--bogus"}, {}, true, 1, "unknown flag: --bogus", true},
    {"WrongFlagWithDebug",
     {"install", "-d", "p.json", "-x"},
     {},
     true,
     1,
     "unknown shorthand flag: 'x' in -x",
     true},
    {"MissingFile",
     {"install", "missing.json"},
     {},
     true,
     1,
     "file does not exist: \"missing.json\"",
     true},
    {"MissingFileWithAStrangeName",
     {"install", "a\x1b[2Jb.json"},
     {},
     true,
     1,
     "file does not exist: \"a\\x1b[2Jb.json\"",
     true},
    {"FailedPlan",
     {"convert", "p.json"},
     {{"TARROW_SIM_SCENARIO", "fail"}},
     true,
     1,
     "corvane convert failed",
     false,
     true},
};

class ExitStatus : public ::testing::TestWithParam<ExitCase> {};

// Each row gets its own scratch folder, and tool and environment are set before Run, which reads
// them when it starts the program.
TEST_P(ExitStatus, SaysWhyOnStandardError) {
  const ExitCase& c = GetParam();
  OndraRun run;
  run.Write("p.json", kValidParams);
  if (!c.withTool) run.WithoutTool();
  for (const auto& [name, value] : c.env) run.SetEnv(name, value);
  auto outcome = run.Run(c.args);
  EXPECT_EQ(outcome.status, c.status) << outcome.all();
  // A row without a reason demands that standard error is empty, not merely that some text is
  // missing from it.
  if (c.reason.empty()) {
    EXPECT_EQ(outcome.err, "");
  } else {
    // Counting over both streams also catches a reason repeated on standard output; the next check
    // then pins the single hit to standard error.
    EXPECT_EQ(Count(outcome.all(), c.reason), 1u) << outcome.all();
    EXPECT_THAT(outcome.err, HasSubstr(c.reason));
    EXPECT_THAT(outcome.err, HasSubstr("Exiting...")) << "the final line";
  }
  if (c.quietOut) {
    EXPECT_EQ(outcome.out, "");
  }
  // ToolCalls leaves out the version queries, so a tool that was asked for its version and then
  // refused still counts as no plan run.
  EXPECT_EQ(!run.ToolCalls().empty(), c.planRuns);
  // Nothing of the terminal's control reaches it from a name or a version.
  EXPECT_THAT(outcome.all(), Not(HasSubstr("\x1b[")));
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, ExitStatus, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ondra::testing
