/*
 * Runs the upgrade command against a simulated tool and checks when it goes on to the upgrade and
 * when it refuses. The tests write a params.json into a fresh OndraRun, set any simulator
 * variables before Run, and then read the exit status, the output and the recorded tool calls. The
 * call list tells how far a run got: empty means the parameters were refused, one call means it
 * stopped at the summary plan, and two mean the upgrade itself was started.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "unit/cli/ondra_run.h"

namespace ondra::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The version goes between the quotes unescaped, so it must hold nothing that JSON would need
// escaped.
std::string Params(const std::string& version) {
  return R"({"primary_host": "kx-primary.example.test", "version": ")" + version + "\"}";
}

TEST(UpgradeCheck, DecidesWhetherTheUpgradeRuns) {
  struct Case {
    std::string name;
    std::string requested;
    std::string scenario;
    std::string infraValue;  // empty: the simulator's default (2023.8.8, no conversion)
    int status;
    std::string message;  // in the output
    bool upgradeRuns;
  };
  // With 2023.8.8 installed, 2025.8.0 goes ahead while 2023.8.8 and 2021.7.9 are refused. A
  // required conversion stops even a newer request, and its advice also appears when the requested
  // version equals the installed one.
  const Case cases[] = {
      {"newer requested", "2025.8.0", "success", "", 0, "Checking for KX version...", true},
      {"same version", "2023.8.8", "success", "", 1, "newer kx version required", false},
      {"older version", "2021.7.9", "success", "", 1,
       "You can download the latest version of Ondra from: ", false},
      {"conversion first", "2025.8.0", "success",
       R"({"kx_version":"2023.8.8","primary_host":"kx-primary.example.test","convert_required":true})",
       1, "conversion required", false},
      {"conversion advice", "2023.8.8", "success",
       R"({"kx_version":"2023.8.8","convert_required":true})", 1,
       "Run ./ondra convert [params.json]", false},
      {"summary plan fails", "2025.8.0", "fail", "", 1, "corvane upgrade failed", false},
      {"no result line", "2025.8.0", "no-object", "", 1, "error unmarshalling plan output JSON",
       false},
      // "[]" does not mention "object", so no result line is found at all.
      {"empty result", "2025.8.0", "empty", "", 1, "error unmarshalling plan output JSON", false},
      {"two records", "2025.8.0", "two-records", "", 1,
       "expected get infra summary to return a single object", false},
      {"installed version not a version", "2025.8.0", "success",
       R"({"kx_version":"latest","convert_required":false})", 1,
       "invalid installed kx version \"latest\"", false},
      {"requested version not a version", "next", "success", "", 1,
       "invalid requested kx version \"next\"", false},
      {"result not a success", "2025.8.0", "not-success", "", 1,
       "the summary did not succeed: its result has the status \"failure\"", false},
  };
  for (const auto& c : cases) {
    OndraRun run;
    run.Write("params.json", Params(c.requested));
    run.SetEnv("TARROW_SIM_SCENARIO", c.scenario);
    // The variable stays unset for an empty value, which leaves the simulator on its default.
    if (!c.infraValue.empty()) run.SetEnv("TARROW_SIM_INFRA_VALUE", c.infraValue);
    auto outcome = run.Run({"upgrade", "params.json", "-t", "user=admin"});
    EXPECT_EQ(outcome.status, c.status) << c.name << "\n" << outcome.all();
    EXPECT_THAT(outcome.all(), HasSubstr(c.message)) << c.name;
    auto calls = run.ToolCalls();
    // An assertion, since calls[0] is read next; failing here ends the whole test, later rows
    // included.
    ASSERT_GE(calls.size(), 1u) << c.name;
    // The same first call is expected in every row, as the installed version must be known before
    // deciding. The command's own "-t user=admin" arrives as "--user admin", while the tool's "-t"
    // carries primary_host from the parameters.
    EXPECT_EQ(calls[0],
              (std::vector<std::string>{
                  "--no-host-key-check", "plan", "run", "installer::get_infra_summary", "-t",
                  "kx-primary.example.test", "--format", "json", "--user", "admin"}))
        << c.name;
    // Counting the calls catches a run that prints its refusal but starts the upgrade anyway.
    EXPECT_EQ(calls.size(), c.upgradeRuns ? 2u : 1u) << c.name;
    if (c.upgradeRuns) {
      // Index 3 is the plan name, after "--no-host-key-check", "plan" and "run".
      EXPECT_EQ(calls[1][3], "corvane::upgrade") << c.name;
    }
  }
}

// A status other than success refuses the upgrade whatever the value says,
// and the refusal shows the status as the tool wrote it, on one line.
TEST(UpgradeCheck, RefusesAResultThatIsNotASuccess) {
  struct Case {
    std::string name;
    std::string status;  // inside the JSON string as written
    std::string shown;
  };
  // In the second row the JSON escape \n decodes to a line break, which the message drops, joining
  // "failed" and "for". The blank status is shown as it is, untrimmed.
  const Case cases[] = {
      {"failed for a host", "failed for kx-primary.example.test",
       "status \"failed for kx-primary.example.test\""},
      {"line break inside", "failed\\nfor two", "status \"failedfor two\""},
      {"blank", " ", "status \" \""},
  };
  for (const auto& c : cases) {
    OndraRun run;
    // This version is newer than the simulator's default, so the refusal has to come from the
    // status.
    run.Write("params.json", Params("2025.8.0"));
    run.SetEnv("TARROW_SIM_INFRA_STATUS", c.status);
    auto outcome = run.Run({"upgrade", "params.json"});
    EXPECT_EQ(outcome.status, 1) << c.name << "\n" << outcome.all();
    EXPECT_THAT(outcome.err, HasSubstr(c.shown)) << c.name << "\n" << outcome.all();
    EXPECT_EQ(run.ToolCalls().size(), 1u) << c.name;
  }
}

TEST(UpgradeCheck, NullReadsAsAbsent) {
  struct Case {
    std::string name;
    std::string params;
    std::string message;
    std::string host;  // the target handed to the summary plan; none when it never runs
  };
  // Absent and null rows come in pairs with equal expectations. A missing version reads as empty
  // text and is refused only after the summary.
  const Case cases[] = {
      {"host absent", R"({"version": "2025.8.0"})", "corvane upgrade failed", ""},
      {"host null", R"({"primary_host": null, "version": "2025.8.0"})", "corvane upgrade failed",
       ""},
      {"version absent", R"({"primary_host": "kx-primary.example.test"})",
       "invalid requested kx version \"\"", "kx-primary.example.test"},
      {"version null", R"({"primary_host": "kx-primary.example.test", "version": null})",
       "invalid requested kx version \"\"", "kx-primary.example.test"},
  };
  for (const auto& c : cases) {
    OndraRun run;
    run.Write("params.json", c.params);
    auto outcome = run.Run({"upgrade", "params.json"});
    EXPECT_EQ(outcome.status, 1) << c.name << "\n" << outcome.all();
    EXPECT_THAT(outcome.err, HasSubstr(c.message)) << c.name << "\n" << outcome.all();
    // These words belong to the JSON library's own type errors, which a null would raise if read
    // directly as text.
    EXPECT_THAT(outcome.all(), Not(HasSubstr("type must be"))) << c.name;
    auto calls = run.ToolCalls();
    ASSERT_GE(calls.size(), 1u) << c.name;
    // Index 5 is the value after "-t"; without a host the plan is still called, with empty text
    // there.
    EXPECT_EQ(calls[0][5], c.host) << c.name;
  }
}

// Unlike null, a number in place of text is refused while decoding, before any tool call.
TEST(UpgradeCheck, AValueOfTheWrongTypeEndsWithOurOwnError) {
  OndraRun run;
  run.Write("params.json", R"({"primary_host": "kx-primary.example.test", "version": 2025})");
  auto outcome = run.Run({"upgrade", "params.json"});
  EXPECT_EQ(outcome.status, 1);
  // The closing line break in the expected text makes sure nothing follows the message on its
  // line.
  EXPECT_THAT(outcome.err, HasSubstr("error decoding parameters: \"version\" is not a text\n"));
  EXPECT_THAT(outcome.all(), Not(HasSubstr("json.exception")));
  EXPECT_TRUE(run.ToolCalls().empty());
}

}  // namespace
}  // namespace ondra::testing
