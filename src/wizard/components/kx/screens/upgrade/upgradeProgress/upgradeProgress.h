#pragma once

// The upgrade run: the hosts found by the discovery, the release chosen to
// upgrade to and the download mode become the parameters of the upgrade
// plan, which runs and shows itself as the installation run does (spinner,
// bar, milestones); then the success or the failure screen opens. An
// upgrade makes no console password and prepares no inventory file: the
// installation it upgrades has both already.

#include <string>
#include <utility>
#include <vector>

#include "tui/tea.h"
#include "wizard/common/data_store.h"
#include "wizard/components/kx/utils/params.h"
#include "wizard/utils/runScreen/runScreen.h"

namespace ondra::wizard::screens::upgrade::upgradeProgress {

// Starts the run once the data is in.
struct startUpgradelMsg {};

// The keys the screen asks for, in one request.
std::vector<std::string> DataKeys();

// UpgradeParams is the parameter map of the screen's data: the release to
// upgrade to under "version", the download mode and the hosts, each only
// when it holds something.
params::ParamMap UpgradeParams(const DataStore& data);

// UpgradeArguments: "plan", "run", "corvane::upgrade", "--params", the
// parameters text; "--user" and the user when there is one; then
// "--password" and the password when there is one, else "--private-key" and
// the key path when there is one. Empty texts count as none.
std::vector<std::string> UpgradeArguments(const std::string& paramsText, const std::string& user,
                                          const std::string& password, const std::string& keyPath);

class Model {
 public:
  Model();

  tui::Cmd Init();
  tui::UpdateResult Update(const tui::Msg& msg) const;
  std::string View() const;

  runkit::RunScreen run;

 private:
  tui::Cmd onData(const DataStore& values);
  tui::Cmd startUpgrade();
  tui::UpdateResult finish(runkit::RunEnd end);
};

Model NewModel();

}  // namespace ondra::wizard::screens::upgrade::upgradeProgress
