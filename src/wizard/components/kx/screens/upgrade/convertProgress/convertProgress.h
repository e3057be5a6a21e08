#pragma once

// The conversion run: passes the hosts discovery found to the conversion
// plan, shows the run (spinner, a bar of a fixed 54 steps, milestones), and
// then moves on to the continue question or opens the failure screen. The
// run itself is the kit's (wizard/utils/runScreen).

#include <string>
#include <vector>

#include "tui/tea.h"
#include "wizard/utils/runScreen/runPage.h"

namespace ondra::wizard::screens::upgrade::convertProgress {

// Starts the run once the data is in.
struct fetchConvertDetailsMsg {};

// Every conversion counts this many milestones.
inline constexpr int kConversionSteps = 54;

// The keys the screen asks for: the hosts to convert, the SSH access, the
// step numbers and "config" (the log file's name).
std::vector<std::string> DataKeys();

// The look of the conversion run among the run screens.
runkit::RunLook ConversionLook();

class Model : public runkit::RunPageModel<Model, fetchConvertDetailsMsg> {
 public:
  Model();

  // The plan, or the failure screen when its parameters cannot be encoded.
  tui::Cmd Begin();
  // The record, then the next step or the failure screen.
  tui::Cmd Outcome(runkit::RunEnd end);
};

Model NewModel();

}  // namespace ondra::wizard::screens::upgrade::convertProgress
