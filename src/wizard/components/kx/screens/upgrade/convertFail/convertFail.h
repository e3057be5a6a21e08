#pragma once

// The end of a failed conversion: the run's whole log to scroll through,
// where the log and the parameters are, and "ctrl+r" to go back to the
// conversion question and try again.

#include <string>
#include <vector>

#include "wizard/utils/layout.h"
#include "wizard/utils/runScreen/failurePage.h"

namespace ondra::wizard::screens::upgrade::convertFail {

class Model : public runkit::FailureModel<Model> {
 public:
  // recordProblem says why the parameters are not under "data/" (empty
  // when they are).
  Model(const std::vector<std::string>& fullLog, std::string logPath, std::string paramsPath,
        std::string recordProblem, ScreenSize size);
};

Model NewModel(const std::vector<std::string>& fullLog, std::string logPath, std::string paramsPath,
               std::string recordProblem = {});

}  // namespace ondra::wizard::screens::upgrade::convertFail
