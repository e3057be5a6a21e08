#pragma once

// The installation run: builds the parameters from the answers, adds a new
// console password, runs the installation plan and shows it (spinner, bar,
// milestones), then opens the success or the failure screen. The run itself
// is the kit's (wizard/utils/runScreen); this screen adds the plan's
// arguments and the outcome.

#include <string>
#include <utility>
#include <vector>

#include "tui/tea.h"
#include "wizard/utils/runScreen/runScreen.h"

namespace ondra::wizard::screens::progress {

// Starts the run once the data (with the console password) is in.
struct startInstallMsg {};

// The keys the screen asks for.
std::vector<std::string> DataKeys();

// InstallArguments: "plan", "run", "corvane::install", "--params", the
// parameters text; "--user" and the user when there is one; then
// "--password" and the password when there is one, else "--private-key" and
// the key path when there is one. Empty texts count as none.
std::vector<std::string> InstallArguments(const std::string& paramsText, const std::string& user,
                                          const std::string& password, const std::string& keyPath);

class Model {
 public:
  Model();

  tui::Cmd Init();
  tui::UpdateResult Update(const tui::Msg& msg) const;
  std::string View() const;

  runkit::RunScreen run;

 private:
  tui::Cmd onData(const tui::Msg& msg);
  tui::Cmd startInstall();
  tui::UpdateResult finish(runkit::RunEnd end);
};

Model NewModel();

}  // namespace ondra::wizard::screens::progress
