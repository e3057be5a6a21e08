#include "wizard/common/messages.h"

#include <utility>

namespace ondra::wizard {

namespace {

// Every message here is ready when asked for: the model's answer then
// reaches the screen before any key typed after it was asked.
template <typename T>
tui::Cmd Yield(T msg) {
  return tui::Ready(tui::Msg(std::move(msg)));
}

}  // namespace

tui::Cmd NextScreenCmd() { return Yield(NextScreenMsg{}); }
tui::Cmd PrevScreenCmd() { return Yield(PrevScreenMsg{}); }
tui::Cmd GoToWarningScreenCmd() { return Yield(GoToWarningScreenMsg{}); }
tui::Cmd ReturnToLoadSessionCmd() { return Yield(ReturnToLoadSessionMsg{}); }
tui::Cmd ExitSubscreensCmd() { return Yield(ExitSubscreensMsg{}); }
tui::Cmd ClearDataCmd() { return Yield(ClearDataMsg{}); }

tui::Cmd GetDataCmd(std::vector<std::string> keys) { return Yield(GetDataMsg{std::move(keys)}); }

tui::Cmd SaveDataCmd(DataStore values) { return Yield(SaveDataMsg{std::move(values)}); }

tui::Cmd SetWorkflowCmd(std::string name) { return Yield(SetWorkflowMsg{std::move(name)}); }

tui::Cmd GoToScreenCmd(std::string name) { return Yield(GoToScreenMsg{std::move(name)}); }

tui::Cmd GotoSubscreenCmd(tui::Model screen) { return Yield(GotoSubscreenMsg{std::move(screen)}); }

tui::Cmd ReceiveDataCmd(DataStore values) { return Yield(ReceiveDataMsg{std::move(values)}); }

}  // namespace ondra::wizard
