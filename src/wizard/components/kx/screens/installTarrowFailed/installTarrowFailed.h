#pragma once

// The end of a Tarrow installation that did not work: the installation's
// log to scroll through, where its log file is, and "ctrl+r" to try the
// download and installation again.

#include <string>
#include <vector>

#include "wizard/utils/layout.h"
#include "wizard/utils/runScreen/failurePage.h"

namespace ondra::wizard::screens::installTarrowFailed {

class Model : public runkit::FailureModel<Model> {
 public:
  // path: "install" or "upgrade". An empty logPath names no log file (none
  // was written).
  Model(const std::vector<std::string>& lines, std::string logPath, const std::string& path,
        ScreenSize size);

  std::string headerPath;
};

Model NewModel(const std::vector<std::string>& lines, std::string logPath, const std::string& path);

}  // namespace ondra::wizard::screens::installTarrowFailed
