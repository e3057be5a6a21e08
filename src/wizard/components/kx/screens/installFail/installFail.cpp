/*
 * Supplies the shared failure page with the installation's texts and its retry action; scrolling,
 * layout and key handling are left to the base class.
 */
#include "wizard/components/kx/screens/installFail/installFail.h"

#include "wizard/common/messages.h"
#include "wizard/components/kx/screens/installFail/texts.h"
#include "wizard/components/kx/screens/installRetry/installRetry.h"

namespace ondra::wizard::screens::installFail {

runkit::FailurePageSpec Model::Spec() {
  // The retry screen opens as a subscreen over this one, so going back from it returns to the log.
  return {.texts = kTexts, .retry = [](const ScreenChrome&) {
            return GotoSubscreenCmd(installRetry::NewModel(kRetryPath));
          }};
}

Model NewModel(const std::vector<std::string>& log, std::string logPath, std::string paramsPath,
               std::string stepText, std::string totalText, std::string recordProblem) {
  return Model(log, std::move(logPath), std::move(paramsPath), std::move(stepText),
               std::move(totalText), std::move(recordProblem), CurrentScreenSize());
}

}  // namespace ondra::wizard::screens::installFail
