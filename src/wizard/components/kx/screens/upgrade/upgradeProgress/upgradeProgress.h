#pragma once

// The upgrade run: the hosts found by the discovery, the release chosen to
// upgrade to and the download mode become the parameters of the upgrade
// plan, which runs and shows itself as the installation run does (spinner,
// bar, milestones); then the success or the failure screen opens. An
// upgrade makes no console password and prepares no inventory file: the
// installation it upgrades has both already.

#include <string>
#include <vector>

#include "tui/tea.h"
#include "wizard/common/data_store.h"
#include "wizard/components/kx/utils/params.h"
#include "wizard/utils/runScreen/runPage.h"

namespace ondra::wizard::screens::upgrade::upgradeProgress {

// Starts the run once the data is in.
struct startUpgradelMsg {};

// The keys the screen asks for, in one request.
std::vector<std::string> DataKeys();

// UpgradeParams is the parameter map of the screen's data: the release to
// upgrade to under "version", the download mode and the hosts, each only
// when it holds something.
params::ParamMap UpgradeParams(const DataStore& data);

// Only what was asked for becomes the screen's data: the record and the
// plan get their parameters from it, and an upgrade's never include the
// installation's answers (its console password above all) even if a reply
// carried them.
class Model : public runkit::RunPageModel<Model, startUpgradelMsg> {
 public:
  Model();

  // The chosen release joins the data as "version".
  void Received();
  tui::Cmd Begin();
  // The record, then the success or the failure screen over the run. Unlike
  // the installation run, the bar is left where the run took it.
  tui::Cmd Outcome(runkit::RunEnd end);
};

Model NewModel();

}  // namespace ondra::wizard::screens::upgrade::upgradeProgress
