#pragma once

// The end of a discovery that found nothing usable: the run's whole log to
// scroll through, where the log file is, and a retry ("ctrl+r") that starts
// the upgrade again from its first question with the answers kept.

#include <string>
#include <vector>

#include "wizard/utils/layout.h"
#include "wizard/utils/runScreen/failurePage.h"

namespace ondra::wizard::screens::upgrade::installDetailsFail {

class Model : public runkit::FailureModel<Model> {
 public:
  Model(const std::vector<std::string>& fullLog, std::string logPath, ScreenSize size);
};

Model NewModel(const std::vector<std::string>& fullLog, std::string logPath);

}  // namespace ondra::wizard::screens::upgrade::installDetailsFail
