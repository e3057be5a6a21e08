#pragma once

// The shared shape of a run page (installation, upgrade, conversion,
// discovery): the data request, the start once the data is in, the run's
// lines, the stop, the keys and sizes, and the drawing are the kit's
// (RunScreen, configured by the page's RunLook). A page derives from
// RunPageModel<Model, StartMsg> and adds only its own steps:
//
//   void Received();                 (optional) the data is in: add to it
//   tui::Cmd Begin();                start the plan (RunScreen::StartPlan)
//   tui::Cmd Outcome(RunEnd end);    the run has ended: the next screen
//
// StartMsg is the page's own start message, sent once the data is taken.

#include <string>
#include <utility>

#include "tui/tea.h"
#include "wizard/utils/layout.h"
#include "wizard/utils/runScreen/runScreen.h"

namespace ondra::wizard::runkit {

template <typename Model, typename StartMsg>
class RunPageModel {
 public:
  tui::Cmd Init() { return run.Init(); }

  tui::UpdateResult Update(const tui::Msg& msg) const {
    Model next = static_cast<const Model&>(*this);
    RunStep step = next.run.Handle(msg, tui::MsgAs<StartMsg>(msg) != nullptr);
    switch (step.event) {
      case RunEvent::DataTaken:
        next.Received();
        step.cmd = [] { return tui::Msg(StartMsg{}); };
        break;
      case RunEvent::StartDue:
        step.cmd = next.Begin();
        break;
      case RunEvent::Ended:
        step.cmd = next.Outcome(std::move(*step.end));
        break;
      case RunEvent::None:
        break;
    }
    return {tui::Model(std::move(next)), std::move(step.cmd)};
  }

  std::string View() const { return run.View(); }
  std::string View(ScreenSize size) const { return run.View(size); }

  // Nothing of its own to add to the data.
  void Received() {}

  RunScreen run;

 protected:
  explicit RunPageModel(RunLook look, ScreenSize size = CurrentScreenSize())
      : run(size, std::move(look)) {}
};

}  // namespace ondra::wizard::runkit
