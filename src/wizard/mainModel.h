#pragma once

// mainModel is the root of the wizard's loop. It owns the selected workflow,
// the screen being shown, a stack of sub-screens laid over it and the data
// store. Screens reach it only through the messages of messages.h; every
// message, after the main model's own handling, goes on to the active screen
// (the top sub-screen, else the current screen).

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tui/tea.h"
#include "wizard/common/data_store.h"
#include "wizard/common/objects.h"
#include "wizard/components/kx/workflows/workflows.h"

namespace ondra::wizard {

// The screens the main model creates itself. They live with the screens,
// which the engine does not depend on; Wizard fills these in.
struct ScreenFactories {
  std::function<tui::Model()> installationType;
  std::function<tui::Model(std::vector<std::string> choices)> exitWarning;
  std::function<tui::Model()> sessionList;
};

class mainModel {
 public:
  // The installation-type screen is shown first; no workflow is selected.
  mainModel(ScreenFactories factories, workflows::Registry registry, DataStore dataStore = {});

  // Returns no command: the first screen starts with the framework's first
  // window-size message like any other.
  tui::Cmd Init();
  std::pair<mainModel, tui::Cmd> Update(const tui::Msg& msg);
  std::string View() const;

  const DataStore& Data() const { return dataStore_; }
  // For the quit filter, which saves the session from the root model.
  DataStore& MutableData() { return dataStore_; }
  const tui::Model& ActiveScreen() const;
  const std::vector<tui::Model>& Subscreens() const { return subscreens_; }
  int CurrentStepNumber() const { return currentStepNumber_; }
  const Workflow& CurrentWorkflow() const { return currentWorkflow_; }

 private:
  tui::Cmd handleOwn(const tui::Msg& msg);
  tui::Cmd setWorkflow(const std::string& name);
  tui::Cmd stayOnInstallationType();
  tui::Cmd showStep(Step& step);
  tui::Cmd stepForward();
  tui::Cmd nextStage();
  tui::Cmd stepBack();
  tui::Cmd previousStage();
  tui::Cmd jumpTo(const std::string& name);
  tui::Cmd openExitWarning();
  tui::Cmd returnToSessionList();
  tui::Cmd exitSubscreens();
  tui::Cmd clearData();
  tui::Cmd getData(const std::vector<std::string>& keys) const;
  Stage* currentStage();
  tui::Cmd passToActiveScreen(const tui::Msg& msg);

  ScreenFactories factories_;
  workflows::Registry registry_;
  tui::Model lastKnownScreen_;
  Workflow currentWorkflow_;
  tui::Model currentScreen_;
  int currentStepNumber_ = 0;
  // The step being shown takes only the answers on the road
  // (Step::OnRoadAnswers): a run or its review.
  bool onRoadAnswersOnly_ = false;
  std::vector<tui::Model> subscreens_;
  DataStore dataStore_;
};

}  // namespace ondra::wizard
