#pragma once

// The end of a failed installation: the run's whole log to scroll through,
// where the log and the parameters are, and a way to retry ("ctrl+r").

#include <string>
#include <vector>

#include "wizard/utils/runScreen/failurePage.h"

namespace ondra::wizard::screens::installFail {

class Model : public runkit::RunFailureModel<Model> {
 public:
  // (log, log path, parameters path, step text, total text, why the
  // parameters are not under "data/" or nothing, screen size)
  using RunFailureModel::RunFailureModel;
  // Its texts, and "ctrl+r" opening the retry screen.
  static runkit::FailurePageSpec Spec();
};

Model NewModel(const std::vector<std::string>& log, std::string logPath, std::string paramsPath,
               std::string stepText, std::string totalText, std::string recordProblem = {});

}  // namespace ondra::wizard::screens::installFail
