#pragma once

// The messages through which screens talk to the main model. Screens never
// call each other or the main model: they return one of these commands and
// the main model answers (data) or moves (navigation).

#include <string>
#include <vector>

#include "tui/tea.h"
#include "wizard/common/data_store.h"

namespace ondra::wizard {

// Move to the next step whose condition holds.
struct NextScreenMsg {};
// Leave the top sub-screen, or move to the previous step whose condition
// holds.
struct PrevScreenMsg {};
// Lay the exit warning over the current screen.
struct GoToWarningScreenMsg {};
// Start over on the installation-type screen with the session list over it.
struct ReturnToLoadSessionMsg {};
// Drop all sub-screens.
struct ExitSubscreensMsg {};
// Drop the answers, keeping only the help setting and "config".
struct ClearDataMsg {};

// Ask for the values of these keys; answered by ReceiveDataMsg.
struct GetDataMsg {
  std::vector<std::string> Values;
};

// The answer to a GetDataMsg: the asked keys that exist, with their values.
// It reaches whichever screen is active when it arrives.
struct ReceiveDataMsg {
  DataStore Values;
};

// Store these entries, replacing existing ones; other keys are kept.
struct SaveDataMsg {
  DataStore Values;
};

// Select the workflow of this registry name and show its first step.
struct SetWorkflowMsg {
  std::string Workflow;
};

// Jump to the step whose Name is this text.
struct GoToScreenMsg {
  std::string ScreenName;
};

// Push this screen onto the sub-screen stack.
struct GotoSubscreenMsg {
  tui::Model Subscreen;
};

// Each command yields exactly one message of the matching type.
tui::Cmd NextScreenCmd();
tui::Cmd PrevScreenCmd();
tui::Cmd GoToWarningScreenCmd();
tui::Cmd ReturnToLoadSessionCmd();
tui::Cmd ExitSubscreensCmd();
tui::Cmd ClearDataCmd();
tui::Cmd GetDataCmd(std::vector<std::string> keys);
tui::Cmd SaveDataCmd(DataStore values);
tui::Cmd SetWorkflowCmd(std::string name);
tui::Cmd GoToScreenCmd(std::string name);
tui::Cmd GotoSubscreenCmd(tui::Model screen);
// The main model's reply to a GetDataMsg.
tui::Cmd ReceiveDataCmd(DataStore values);

}  // namespace ondra::wizard
