#include "wizard/mainModel.h"

#include "utils/log.h"
#include "wizard/common/messages.h"

namespace ondra::wizard {

namespace {

tui::Cmd Combine(tui::Cmd own, tui::Cmd screen) {
  if (own && screen) return tui::Batch({std::move(own), std::move(screen)});
  return own ? own : screen;
}

bool Shown(const Step& step, const DataStore& data) {
  return !step.Condition || step.Condition(data);
}

}  // namespace

mainModel::mainModel(ScreenFactories factories, workflows::Registry registry, DataStore dataStore)
    : factories_(std::move(factories)),
      registry_(std::move(registry)),
      lastKnownScreen_(factories_.installationType ? factories_.installationType() : tui::Model()),
      currentScreen_(lastKnownScreen_),
      dataStore_(std::move(dataStore)) {}

tui::Cmd mainModel::Init() { return {}; }

std::pair<mainModel, tui::Cmd> mainModel::Update(const tui::Msg& msg) {
  tui::Cmd own = handleOwn(msg);
  tui::Cmd screen = passToActiveScreen(msg);
  return {std::move(*this), Combine(std::move(own), std::move(screen))};
}

std::string mainModel::View() const { return ActiveScreen().View(); }

const tui::Model& mainModel::ActiveScreen() const {
  return subscreens_.empty() ? currentScreen_ : subscreens_.back();
}

tui::Cmd mainModel::passToActiveScreen(const tui::Msg& msg) {
  tui::Model& active = subscreens_.empty() ? currentScreen_ : subscreens_.back();
  auto result = active.Update(msg);
  // An empty model back means a screen with nothing to say about it (or none
  // at all); keep what is shown rather than blank the terminal.
  if (!result.model.empty()) active = std::move(result.model);
  return result.cmd;
}

tui::Cmd mainModel::handleOwn(const tui::Msg& msg) {
  if (auto* m = tui::MsgAs<SetWorkflowMsg>(msg)) return setWorkflow(m->Workflow);
  if (tui::MsgAs<PrevScreenMsg>(msg)) return stepBack();
  if (auto* m = tui::MsgAs<GotoSubscreenMsg>(msg)) {
    // No screen at all would leave the user before a blank terminal with
    // nothing to answer the keys.
    if (m->Subscreen.empty()) return {};
    subscreens_.push_back(m->Subscreen);
    return subscreens_.back().Init();
  }
  if (tui::MsgAs<NextScreenMsg>(msg)) return stepForward();
  if (tui::MsgAs<ClearDataMsg>(msg)) return clearData();
  if (auto* m = tui::MsgAs<GetDataMsg>(msg)) return getData(m->Values);
  if (auto* m = tui::MsgAs<GoToScreenMsg>(msg)) return jumpTo(m->ScreenName);
  if (tui::MsgAs<GoToWarningScreenMsg>(msg)) return openExitWarning();
  if (tui::MsgAs<ExitSubscreensMsg>(msg)) return exitSubscreens();
  if (tui::MsgAs<ReturnToLoadSessionMsg>(msg)) return returnToSessionList();
  if (auto* m = tui::MsgAs<tui::WindowSizeMsg>(msg)) {
    // Every screen lays itself out again for each one: the debug log shows
    // how often that happens.
    log::Debug("window size: {} x {}", m->width, m->height);
  }
  if (auto* m = tui::MsgAs<SaveDataMsg>(msg)) {
    for (const auto& [key, value] : m->Values) dataStore_[key] = value;
  }
  return {};
}

tui::Cmd mainModel::setWorkflow(const std::string& name) {
  Workflow workflow = workflows::Lookup(registry_, name);
  if (!workflows::HasFirstStep(workflow)) {
    log::Debug("no workflow with a first step is named \"{}\"", name);
    return stayOnInstallationType();
  }
  workflows::NumberSteps(workflow);
  currentWorkflow_ = std::move(workflow);
  currentWorkflow_.Index = 0;
  Stage& first = currentWorkflow_.Stages->front();
  first.Index = 0;
  dataStore_["totalSteps"] = currentWorkflow_.TotalSteps;
  return showStep(first.Steps.front());
}

// A name the registry lacks can only come from a session saved before a
// workflow was chosen. The loaded answers stay in the data store and the
// user picks the workflow again on the installation-type screen.
tui::Cmd mainModel::stayOnInstallationType() {
  subscreens_.clear();
  currentScreen_ = lastKnownScreen_;
  onRoadAnswersOnly_ = false;
  return currentScreen_.Init();
}

tui::Cmd mainModel::showStep(Step& step) {
  currentScreen_ = step.Screen;
  onRoadAnswersOnly_ = step.OnRoadAnswers;
  currentStepNumber_ = step.StepNumber;
  dataStore_["currentStep"] = currentStepNumber_;
  return currentScreen_.Init();
}

Stage* mainModel::currentStage() {
  auto& stages = *currentWorkflow_.Stages;
  int index = currentWorkflow_.Index;
  if (index < 0 || index >= static_cast<int>(stages.size())) return nullptr;
  return &stages[index];
}

tui::Cmd mainModel::stepForward() {
  Stage* stage = currentStage();
  if (!stage) return {};
  while (true) {
    ++stage->Index;
    if (stage->Index >= static_cast<int>(stage->Steps.size())) return nextStage();
    Step& step = stage->Steps[stage->Index];
    if (Shown(step, dataStore_)) return showStep(step);
  }
}

tui::Cmd mainModel::nextStage() {
  auto& stages = *currentWorkflow_.Stages;
  if (currentWorkflow_.Index + 1 >= static_cast<int>(stages.size())) {
    // Past the last step: the stage's Index stays one past its end, so a
    // step back shows the last step again.
    stages[currentWorkflow_.Index].Index =
        static_cast<int>(stages[currentWorkflow_.Index].Steps.size());
    return {};
  }
  ++currentWorkflow_.Index;
  stages[currentWorkflow_.Index].Index = -1;
  return stepForward();
}

tui::Cmd mainModel::stepBack() {
  if (subscreens_.size() == 1) return exitSubscreens();
  if (subscreens_.size() > 1) {
    subscreens_.pop_back();
    return subscreens_.back().Init();
  }
  Stage* stage = currentStage();
  if (!stage) return {};
  while (true) {
    --stage->Index;
    if (stage->Index < 0) return previousStage();
    Step& step = stage->Steps[stage->Index];
    if (Shown(step, dataStore_)) return showStep(step);
  }
}

tui::Cmd mainModel::previousStage() {
  auto& stages = *currentWorkflow_.Stages;
  if (currentWorkflow_.Index <= 0) {
    // Repeated steps back on the installation-type screen must not push the
    // position further below the first step.
    stages[0].Index = -1;
    currentScreen_ = lastKnownScreen_;
    onRoadAnswersOnly_ = false;
    return currentScreen_.Init();
  }
  --currentWorkflow_.Index;
  Stage& stage = stages[currentWorkflow_.Index];
  stage.Index = static_cast<int>(stage.Steps.size());
  return stepBack();
}

tui::Cmd mainModel::jumpTo(const std::string& name) {
  auto& stages = *currentWorkflow_.Stages;
  for (size_t s = 0; s < stages.size(); ++s) {
    for (size_t i = 0; i < stages[s].Steps.size(); ++i) {
      Step& step = stages[s].Steps[i];
      if (step.Name.empty() || step.Name != name) continue;
      currentWorkflow_.Index = static_cast<int>(s);
      stages[s].Index = static_cast<int>(i);
      return showStep(step);
    }
  }
  return {};
}

tui::Cmd mainModel::openExitWarning() {
  if (!factories_.exitWarning) return {};
  subscreens_.push_back(
      factories_.exitWarning({"No, I want to stay", "Yes, I want to leave Ondra"}));
  // The reply to the current screen's data request reaches the warning,
  // which ignores it; the warning's own request is not sent.
  subscreens_.back().Init();
  return currentScreen_.Init();
}

tui::Cmd mainModel::returnToSessionList() {
  subscreens_.clear();
  if (factories_.installationType) lastKnownScreen_ = factories_.installationType();
  currentScreen_ = lastKnownScreen_;
  onRoadAnswersOnly_ = false;
  if (factories_.sessionList) {
    subscreens_.push_back(factories_.sessionList());
    subscreens_.back().Init();
  }
  return currentScreen_.Init();
}

tui::Cmd mainModel::exitSubscreens() {
  subscreens_.clear();
  return currentScreen_.Init();
}

tui::Cmd mainModel::clearData() {
  DataStore kept;
  for (const char* key : {"toggled_controls_state", "config"}) {
    auto it = dataStore_.find(key);
    kept[key] = it == dataStore_.end() ? std::any() : it->second;
  }
  dataStore_ = std::move(kept);
  return {};
}

tui::Cmd mainModel::getData(const std::vector<std::string>& keys) const {
  // A run and its review take only the answers on the road; every other
  // screen sees all of them, so going back brings a left-behind one back.
  const DataStore source = onRoadAnswersOnly_
                               ? workflows::AnswersOnRoad(currentWorkflow_, dataStore_, registry_)
                               : DataStore();
  const DataStore& answers = onRoadAnswersOnly_ ? source : dataStore_;
  DataStore values;
  for (const std::string& key : keys) {
    auto it = answers.find(key);
    if (it != answers.end()) values[key] = it->second;
  }
  return ReceiveDataCmd(std::move(values));
}

}  // namespace ondra::wizard
