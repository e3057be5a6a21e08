#include "wizard/components/kx/screens/upgrade/installDetailsFail/installDetailsFail.h"

#include "wizard/common/messages.h"
#include "wizard/components/kx/screens/upgrade/installDetailsFail/texts.h"

namespace ondra::wizard::screens::upgrade::installDetailsFail {

namespace {

tui::Cmd Retry(const ScreenChrome& chrome) {
  return tui::Sequence(
      {SaveDataCmd(chrome.ToggleState()), SetWorkflowCmd(kWorkflow), ExitSubscreensCmd()});
}

}  // namespace

// This page keeps the terminal as it is, asks for the step numbers too, and
// saves the full-help flag only when it leaves.
Model::Model(const std::vector<std::string>& fullLog, std::string logPath, ScreenSize size)
    : FailureModel({.texts = kTexts,
                    .bindings = {"Scroll", "Retry", "Exit"},
                    .retry = Retry,
                    .startKeys = ChromeDataKeys(),
                    .clearScreen = false,
                    .saveToggleAtOnce = false,
                    .saveToggleOnExit = true},
                   fullLog, std::move(logPath), "", "", size) {}

Model NewModel(const std::vector<std::string>& fullLog, std::string logPath) {
  return Model(fullLog, std::move(logPath), CurrentScreenSize());
}

}  // namespace ondra::wizard::screens::upgrade::installDetailsFail
