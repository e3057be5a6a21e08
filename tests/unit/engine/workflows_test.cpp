/*
 * Checks how workflows are numbered, looked up and shared, first on small made-up ones and then on
 * the two the program ships. MakeWorkflow builds a workflow from stages, NumberSteps writes the
 * numbers and totals into its steps, and Lookup hands out a copy that still points to the
 * registry's stages. Numbers written through a copy are therefore seen by every other holder. The
 * last two tests pin the shipped step order, the names used as jump targets and the key file
 * picker.
 */
#include "wizard/components/kx/workflows/workflows.h"

#include "wizard/components/kx/screens/sshKeyFilePicker/sshKeyFilePicker.h"
#include "wizard/components/kx/workflows/conditions.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace ondra::wizard::workflows {
namespace {

Step Plain() { return Step{}; }
Step Excluded() {
  Step step;
  step.ExcludedFromStepCount = true;
  return step;
}

// Flattens the stages into one list in step order; an empty stage leaves no trace in it.
std::vector<int> Numbers(const Workflow& workflow) {
  std::vector<int> numbers;
  for (const Stage& stage : *workflow.Stages) {
    for (const Step& step : stage.Steps) numbers.push_back(step.StepNumber);
  }
  return numbers;
}

// Expects one number for each step, excluded ones included, while the total leaves the excluded
// ones out.
struct NumberingCase {
  const char* name;
  StageList stages;
  std::vector<int> numbers;
  int total;
};
void PrintTo(const NumberingCase& c, std::ostream* os) { *os << c.name; }

class Numbering : public ::testing::TestWithParam<NumberingCase> {};

TEST_P(Numbering, NumbersAndTotal) {
  Workflow workflow = MakeWorkflow("test", GetParam().stages);
  NumberSteps(workflow);
  EXPECT_EQ(Numbers(workflow), GetParam().numbers);
  EXPECT_EQ(workflow.TotalSteps, GetParam().total);
  for (const Stage& stage : *workflow.Stages) {
    // The total is also copied into each step, so it has to match there as well as on the
    // workflow.
    for (const Step& step : stage.Steps) EXPECT_EQ(step.TotalSteps, GetParam().total);
  }
}

// An excluded step repeats the number before it, except at the start of a stage, where it takes a
// new one: after 1, 2 the next stage gives 3, 3, 4, yet the total is 3. An empty stage uses up a
// number, so the steps around it get 1 and 3 with a total of 2. The last number can thus be higher
// than the total.
INSTANTIATE_TEST_SUITE_P(
    Workflows, Numbering,
    ::testing::Values(
        NumberingCase{"ExcludedSharesNumber",
                      {MakeStage({Plain(), Excluded(), Plain()}), MakeStage({Plain()})},
                      {1, 1, 2, 3},
                      3},
        NumberingCase{"StageStartingExcludedTakesFreshNumber",
                      {MakeStage({Plain(), Plain()}), MakeStage({Excluded(), Excluded(), Plain()})},
                      {1, 2, 3, 3, 4},
                      3},
        NumberingCase{"SeveralExcludedInARow",
                      {MakeStage({Plain(), Excluded(), Excluded(), Plain(), Excluded()})},
                      {1, 1, 1, 2, 2},
                      2},
        NumberingCase{"EmptyStageStillAdvancesCounter",
                      {MakeStage({Plain()}), MakeStage({}), MakeStage({Plain()})},
                      {1, 3},
                      2},
        NumberingCase{"NoStages", {}, {}, 0}),
    [](const auto& info) { return info.param.name; });

TEST(Numbering, SecondRunGivesTheSameNumbers) {
  Workflow workflow =
      MakeWorkflow("test", {MakeStage({Plain(), Excluded()}), MakeStage({Plain()})});
  NumberSteps(workflow);
  auto first = Numbers(workflow);
  // Numbering has to start afresh on each run, because shared stages may already carry numbers
  // from an earlier one.
  NumberSteps(workflow);
  EXPECT_EQ(Numbers(workflow), first);
}

TEST(Registry, CopiesShareStagesWithTheRegistry) {
  Registry registry{{"w", MakeWorkflow("w", {MakeStage({Plain(), Plain()})})}};
  Workflow copy = Lookup(registry, "w");
  NumberSteps(copy);
  // Written through the copy and read back through the registry, which shows that both point to
  // the same stages.
  copy.Stages->front().Index = 1;
  const Stage& held = registry.at("w").Stages->front();
  EXPECT_EQ(held.Index, 1);
  EXPECT_EQ(held.Steps[1].StepNumber, 2);
}

TEST(Registry, UnknownNameGivesAnEmptyWorkflow) {
  Registry registry{{"w", MakeWorkflow("w", {MakeStage({Plain()})})}};
  Workflow missing = Lookup(registry, "other");
  EXPECT_TRUE(missing.WorkflowName.empty());
  EXPECT_FALSE(HasFirstStep(missing));
  EXPECT_TRUE(HasFirstStep(Lookup(registry, "w")));
  // Only the first stage counts: a step in the second does not make up for an empty first one.
  EXPECT_FALSE(HasFirstStep(MakeWorkflow("x", {MakeStage({}), MakeStage({Plain()})})));
}

TEST(Registry, DefaultHoldsBothWorkflowNames) {
  const Registry& registry = DefaultRegistry();
  ASSERT_EQ(registry.size(), 2u);
  EXPECT_EQ(registry.at(kInstall).WorkflowName, "kxInstall");
  EXPECT_EQ(registry.at(kUpgrade).WorkflowName, "kxUpgrade");
}

// The program's two workflows as the steps count them, and the steps that
// screens jump to by name.
TEST(Registry, DefaultWorkflowsNumberTheirStepsAndNameTheJumpTargets) {
  struct Case {
    const char* workflow;
    std::vector<int> numbers;
    int total;
    // Positions count from zero across all stages and are not step numbers:
    // "installTarrowProgress" at position 20 of the install workflow is the second step numbered
    // 17.
    std::vector<std::pair<std::string, int>> named;  // name, its step's position
  };
  const Case cases[] = {
      {kInstall,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9, 9, 10, 11, 12, 13, 14, 15, 16, 17, 17, 18},
       18,
       {{"version", 6}, {"installTarrowProgress", 20}}},
      {kUpgrade,
       {1, 2, 2, 2, 2, 3, 3, 4, 4, 4, 4, 5, 5, 6, 7, 8, 9},
       9,
       {{"sshcredentials", 3},
        {"installTarrowProgress", 6},
        {"conversionRequired", 8},
        {"version", 13}}},
  };
  for (const Case& c : cases) {
    Workflow workflow = Lookup(DefaultRegistry(), c.workflow);
    // Writes into the default registry's own stages, since the copy shares them. The expected
    // numbers still hold for later tests because a repeated run gives the same result.
    NumberSteps(workflow);
    EXPECT_EQ(Numbers(workflow), c.numbers) << c.workflow;
    EXPECT_EQ(workflow.TotalSteps, c.total) << c.workflow;
    std::vector<std::pair<std::string, int>> named;
    int position = 0;
    for (const Stage& stage : *workflow.Stages) {
      for (const Step& step : stage.Steps) {
        if (!step.Name.empty()) named.emplace_back(step.Name, position);
        // Unnamed steps advance the position too, so inserting any step shifts the expected
        // positions of the names after it.
        ++position;
      }
    }
    EXPECT_EQ(named, c.named) << c.workflow;
  }
}

// Both roads offer the browse row for the key file, so both follow it with
// the picker, shown only when that row was chosen.
TEST(Registry, BothRoadsFollowTheBrowseRowWithThePicker) {
  for (const char* name : {kInstall, kUpgrade}) {
    Workflow workflow = Lookup(DefaultRegistry(), name);
    const Step* picker = nullptr;
    for (const Stage& stage : *workflow.Stages) {
      for (const Step& step : stage.Steps) {
        // The picker has no step name, so it is found by the type of its screen. The pointer leads
        // into the workflow's stages and is used only while that workflow is alive.
        if (step.Screen.As<screens::sshKeyFilePicker::Model>() != nullptr) picker = &step;
      }
    }
    // Stops the test before the pointer is used if a workflow has no picker.
    ASSERT_NE(picker, nullptr) << name;
    const DataStore browsing = {{"sshCredentialsRequired", true},
                                {"sshCredType", std::string(kBrowseForKey)}};
    EXPECT_TRUE(picker->Condition(browsing)) << name;
    EXPECT_FALSE(picker->Condition(
        {{"sshCredentialsRequired", true}, {"sshCredType", std::string("Use an SSH password.")}}))
        << name;
    // Excluded, so the total shown to the user stays the same whether or not the picker appears.
    EXPECT_TRUE(picker->ExcludedFromStepCount) << name;
  }
}

}  // namespace
}  // namespace ondra::wizard::workflows
