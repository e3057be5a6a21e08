#pragma once

// The end of a failed upgrade: the run's whole log to scroll through, where
// the log and the parameters are, and a way to retry ("ctrl+r").

#include <string>
#include <vector>

#include "wizard/utils/layout.h"
#include "wizard/utils/runScreen/failurePage.h"

namespace ondra::wizard::screens::upgrade::upgradeFail {

class Model : public runkit::FailureModel<Model> {
 public:
  // recordProblem says why the parameters are not under "data/" (empty
  // when they are).
  Model(const std::vector<std::string>& log, std::string logPath, std::string paramsPath,
        std::string stepText, std::string totalText, std::string recordProblem, ScreenSize size);

  // Kept for the record of where the run stood; the title shows the run
  // as interrupted instead.
  std::string StepNumber;
  std::string TotalSteps;
};

Model NewModel(const std::vector<std::string>& fullLog, std::string logPath, std::string paramsPath,
               std::string stepText, std::string totalText, std::string recordProblem = {});

}  // namespace ondra::wizard::screens::upgrade::upgradeFail
