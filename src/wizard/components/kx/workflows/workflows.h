#pragma once

// The workflow registry and the two counts every step screen shows in its
// title: the step's number and the workflow's total.

#include <map>
#include <string>
#include <vector>

#include "wizard/common/objects.h"

namespace ondra::wizard::workflows {

inline constexpr const char* kInstall = "kxInstall";
inline constexpr const char* kUpgrade = "kxUpgrade";

// Name to workflow. Workflows are held by value, but their stage lists are
// shared with every copy (see objects.h).
using Registry = std::map<std::string, Workflow>;

// CountTotalSteps counts the steps, over all stages, that are not excluded
// from the step count.
int CountTotalSteps(const Workflow& workflow);

// NumberSteps writes every step's StepNumber and TotalSteps. An excluded step
// carries the number of the step before it; the first step of every stage
// takes a fresh number whatever its own flag. Numbers ignore conditions, so
// a step the user never sees keeps its number. Running it again gives the
// same numbers.
void NumberSteps(Workflow& workflow);

// How a step stands in its workflow; every field may be left out.
struct StepOptions {
  Condition condition = {};               // shown when it holds; empty: always
  bool excluded = false;                  // shares the number of the step before it
  std::string name = {};                  // target of a jump by name
  std::vector<std::string> answers = {};  // the keys its screen saves as answers
  bool onRoadAnswers = false;             // its screen runs or reviews the plan
};

// MakeStep makes a step of this screen placed as the options say.
Step MakeStep(tui::Model screen, StepOptions options = {});

// AnswersOnRoad is the data store without the answers of the steps whose
// condition fails for it: a host entered for a database server and then
// left behind by a smaller plan is no answer of the run. Nor are the answers
// of the other workflows of the registry: alternative names given on the
// installation road do not reach an upgrade after a switch of road. A key
// that a step on the road also answers stays, and so does every key that
// no step answers (the wizard's own: "config", the step numbers, the help
// flag). The conditions are those the engine evaluates when it steps
// forward, over the same data; steps that declare no answers are not
// evaluated (the tool's version check starts a process). The first form
// takes the program's registry.
DataStore AnswersOnRoad(const Workflow& workflow, const DataStore& data);
DataStore AnswersOnRoad(const Workflow& workflow, const DataStore& data, const Registry& registry);

// MakeStage makes a stage of these steps, with no hooks or data.
Stage MakeStage(std::vector<Step> steps);

// MakeWorkflow names the stages and computes the total.
Workflow MakeWorkflow(std::string name, StageList stages);

// Lookup gives the workflow of this name, or an empty workflow (no stages,
// empty name) when the registry does not hold it.
Workflow Lookup(const Registry& registry, const std::string& name);

// HasFirstStep tells whether the workflow can be selected: its first stage
// has at least one step.
bool HasFirstStep(const Workflow& workflow);

// DefaultRegistry is the program's registry, built on first use with
// exactly "kxInstall" and "kxUpgrade".
const Registry& DefaultRegistry();

}  // namespace ondra::wizard::workflows
