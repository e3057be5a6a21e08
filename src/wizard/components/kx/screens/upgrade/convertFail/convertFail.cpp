#include "wizard/components/kx/screens/upgrade/convertFail/convertFail.h"

#include "wizard/common/messages.h"
#include "wizard/components/kx/screens/upgrade/convertFail/texts.h"

namespace ondra::wizard::screens::upgrade::convertFail {

namespace {

// The question's step comes back fresh, with the cursor on its first row
// and its summary built again from the data.
tui::Cmd Retry(const ScreenChrome&) {
  return tui::Sequence({GoToScreenCmd(kRetryStep), ExitSubscreensCmd()});
}

}  // namespace

Model::Model(const std::vector<std::string>& fullLog, std::string logPath, std::string paramsPath,
             std::string recordProblem, ScreenSize size)
    : FailureModel({.texts = kTexts, .retry = Retry}, fullLog, std::move(logPath),
                   std::move(paramsPath), std::move(recordProblem), size) {}

Model NewModel(const std::vector<std::string>& fullLog, std::string logPath, std::string paramsPath,
               std::string recordProblem) {
  return Model(fullLog, std::move(logPath), std::move(paramsPath), std::move(recordProblem),
               CurrentScreenSize());
}

}  // namespace ondra::wizard::screens::upgrade::convertFail
