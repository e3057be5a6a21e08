#pragma once

// The end of the planning stage: the infrastructure components the answers
// call for, with a total node count, or for a trial the one primary server
// it needs. Nothing is chosen here; "enter" leads on to the release.

#include <string>
#include <utility>

#include "tui/tea.h"
#include "wizard/common/data_store.h"
#include "wizard/utils/layout.h"
#include "wizard/utils/screenChrome.h"

namespace ondra::wizard::screens::phase1::summary {

// setSummary lists the components, one line each, and the total:
//   1 primary server; 1 database server (from kDatabaseNodes managed
//   nodes); replicas of both with disaster recovery; from kCompilerNodes
//   nodes the compiler count; "Total = N KX infrastructure node(s)".
// The node count is "managed_node_count" (text that is not a number counts
// as 0). Compiler counts are read as whole numbers, doubles of a resumed
// session included. Of the two counts only the one of the path taken last
// ("compilerCalculation": the calculation when true, the stated count when
// false) is listed, since both answer the same question; without that flag
// each positive count is listed. A total past the 64-bit range stays at
// its largest value.
std::string setSummary(const DataStore& data);

class Model {
 public:
  Model();

  // Asks for the planning answers and the chrome's keys.
  tui::Cmd Init();
  std::pair<Model, tui::Cmd> Update(const tui::Msg& msg) const;
  std::string View() const;
  std::string View(ScreenSize size) const;

  // The full-help flag, the one thing this screen saves.
  DataStore dataToSave() const;

  std::string summary;  // built once per arrival of data
  bool isTrial = false;
  ScreenChrome chrome;

 private:
  std::string title() const;
  std::string body() const;
};

Model NewModel();

}  // namespace ondra::wizard::screens::phase1::summary
