/*
 * Builds workflows from steps and stages, keeps the two known ones in a registry, and works out
 * step numbers and the answers that count for a run. MakeStep, MakeStage and MakeWorkflow assemble
 * a workflow once, when DefaultRegistry is first called. Selecting one goes through Lookup,
 * HasFirstStep and NumberSteps, in that order, because numbering dereferences the stage list.
 */
#include "wizard/components/kx/workflows/workflows.h"

#include <set>
#include <utility>

#include "wizard/components/kx/workflows/install_workflow.h"
#include "wizard/components/kx/workflows/upgrade_workflow.h"

namespace ondra::wizard::workflows {

// Stages must not be null here; an empty Workflow has to be turned away first with HasFirstStep.
int CountTotalSteps(const Workflow& workflow) {
  int total = 0;
  for (const Stage& stage : *workflow.Stages) {
    for (const Step& step : stage.Steps) {
      if (!step.ExcludedFromStepCount) ++total;
    }
  }
  return total;
}

void NumberSteps(Workflow& workflow) {
  int counter = 1;
  for (Stage& stage : *workflow.Stages) {
    for (size_t i = 0; i < stage.Steps.size(); ++i) {
      Step& step = stage.Steps[i];
      step.TotalSteps = workflow.TotalSteps;
      step.StepNumber = counter;
      bool hasNext = i + 1 < stage.Steps.size();
      // The counter moves on only when the following step is counted. Steps flagged counted,
      // excluded, counted get 1, 1, 2, and the next stage starts at 3.
      if (hasNext && !stage.Steps[i + 1].ExcludedFromStepCount) ++counter;
    }
    ++counter;
  }
}

Step MakeStep(tui::Model screen, StepOptions options) {
  Step step;
  step.Screen = std::move(screen);
  step.Condition = std::move(options.condition);
  step.ExcludedFromStepCount = options.excluded;
  step.Name = std::move(options.name);
  step.Answers = std::move(options.answers);
  step.OnRoadAnswers = options.onRoadAnswers;
  return step;
}

DataStore AnswersOnRoad(const Workflow& workflow, const DataStore& data) {
  return AnswersOnRoad(workflow, data, DefaultRegistry());
}

// Sorts the keys into two sets first and erases afterwards, so the order of steps and workflows
// does not matter.
DataStore AnswersOnRoad(const Workflow& workflow, const DataStore& data, const Registry& registry) {
  std::set<std::string> onRoad;
  std::set<std::string> offRoad;
  for (const Stage& stage : *workflow.Stages) {
    for (const Step& step : stage.Steps) {
      if (step.Answers.empty()) continue;
      const bool shown = !step.Condition || step.Condition(data);
      (shown ? onRoad : offRoad).insert(step.Answers.begin(), step.Answers.end());
    }
  }
  for (const auto& [name, other] : registry) {
    // Steps of the other workflows go off the road without their conditions being evaluated.
    if (name == workflow.WorkflowName || !other.Stages) continue;
    for (const Stage& stage : *other.Stages) {
      for (const Step& step : stage.Steps) offRoad.insert(step.Answers.begin(), step.Answers.end());
    }
  }
  DataStore answers = data;
  for (const std::string& key : offRoad) {
    // A key in both sets stays. With the credentials step shown and the picker skipped, sshKeyPath
    // is in both and is kept, while currentPath is erased if no other shown step lists it.
    if (!onRoad.contains(key)) answers.erase(key);
  }
  return answers;
}

Stage MakeStage(std::vector<Step> steps) {
  Stage stage;
  stage.Steps = std::move(steps);
  return stage;
}

Workflow MakeWorkflow(std::string name, StageList stages) {
  Workflow workflow;
  workflow.Stages = std::make_shared<StageList>(std::move(stages));
  // Must follow the assignment of Stages, which the count dereferences.
  workflow.TotalSteps = CountTotalSteps(workflow);
  workflow.WorkflowName = std::move(name);
  return workflow;
}

Workflow Lookup(const Registry& registry, const std::string& name) {
  auto it = registry.find(name);
  // The returned copy has its own Index and TotalSteps, but step numbers and stage positions
  // written through it also change the registry's entry.
  return it == registry.end() ? Workflow{} : it->second;
}

bool HasFirstStep(const Workflow& workflow) {
  return workflow.Stages && !workflow.Stages->empty() && !workflow.Stages->front().Steps.empty();
}

namespace {

Registry BuildRegistry() {
  Registry registry;
  registry.emplace(kInstall, InstallWorkflow());
  registry.emplace(kUpgrade, UpgradeWorkflow());
  return registry;
}

}  // namespace

const Registry& DefaultRegistry() {
  // A local static is initialised once, even when several threads make the first call.
  static const Registry registry = BuildRegistry();
  return registry;
}

}  // namespace ondra::wizard::workflows
