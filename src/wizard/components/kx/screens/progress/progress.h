#pragma once

// The installation run: builds the parameters from the answers, adds a new
// console password, runs the installation plan and shows it (spinner, bar,
// milestones), then opens the success or the failure screen. The run itself
// is the kit's (wizard/utils/runScreen); this screen adds the console
// password, the inventory and the outcome.

#include <string>
#include <vector>

#include "tui/tea.h"
#include "wizard/utils/runScreen/runPage.h"

namespace ondra::wizard::screens::progress {

// Starts the run once the data (with the console password) is in.
struct startInstallMsg {};

// The keys the screen asks for.
std::vector<std::string> DataKeys();

class Model : public runkit::RunPageModel<Model, startInstallMsg> {
 public:
  Model();

  // A new console password joins the data.
  void Received();
  // The inventory for a primary server that is this machine, then the plan.
  tui::Cmd Begin();
  // The record, then the success or the failure screen over the run.
  tui::Cmd Outcome(runkit::RunEnd end);
};

Model NewModel();

}  // namespace ondra::wizard::screens::progress
