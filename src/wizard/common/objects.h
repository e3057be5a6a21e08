#pragma once

// The records a workflow is made of: a Workflow is an ordered list of
// Stages, a Stage an ordered list of Steps, a Step one screen.
//
// Ownership: the registry holds each Workflow by value, but its stage list
// (and with it every stage's steps) sits behind a shared_ptr. The main model
// copies the Workflow out of the registry and so works on the very stage and
// step records the registry holds: stage positions and step numbers it writes
// are seen through the registry too. A step's Screen is never replaced; the
// engine shows a copy of it, so every visit starts from the initial state.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tui/tea.h"
#include "wizard/common/data_store.h"

namespace ondra::wizard {

// Decides whether a step is shown when the engine steps onto it one at a
// time. An empty Condition means always shown.
using Condition = std::function<bool(const DataStore&)>;

// A hook returning text; empty means none.
using TextHook = std::function<std::string()>;

struct Step {
  wizard::Condition Condition;
  TextHook Action = [] { return std::string(); };
  tui::Model Screen;
  int StepNumber = 0;
  int TotalSteps = 0;
  // Optional sub-steps share the number of the step before them and do not
  // count towards the total.
  bool ExcludedFromStepCount = false;
  // Target of a jump by name; empty for most steps.
  std::string Name;
  // The data-store keys the step's screen saves as its answers. While the
  // step's condition fails they stay in the data store (going back restores
  // them) but are no answer of the run: see workflows::AnswersOnRoad.
  std::vector<std::string> Answers;
  // The step's screen runs a plan with the answers it asks for, or shows
  // them for review: the main model hands it only the answers on the road,
  // so the review shows what the plan receives.
  bool OnRoadAnswers = false;
};

struct Stage {
  std::vector<Step> Steps;
  TextHook Action;
  TextHook NextStep;
  std::optional<std::map<std::string, std::string>> Data;
  // Position of the current step in Steps; -1 means before the first.
  int Index = 0;
};

using StageList = std::vector<Stage>;

struct Workflow {
  std::shared_ptr<StageList> Stages = std::make_shared<StageList>();
  TextHook Action;
  TextHook NextStage;
  // Position of the current stage in Stages.
  int Index = 0;
  // Steps over all stages whose ExcludedFromStepCount is false.
  int TotalSteps = 0;
  std::string WorkflowName;
};

}  // namespace ondra::wizard
