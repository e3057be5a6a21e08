/*
 * Supplies what sets this failure page apart from the shared one: its texts and what a retry does.
 */
#include "wizard/components/kx/screens/upgrade/upgradeFail/upgradeFail.h"

#include "wizard/common/messages.h"
#include "wizard/components/kx/screens/installRetry/installRetry.h"
#include "wizard/components/kx/screens/upgrade/upgradeFail/texts.h"

namespace ondra::wizard::screens::upgrade::upgradeFail {

runkit::FailurePageSpec Model::Spec() {
  // The retry opens the retry screen as a subscreen and ignores the chrome it is given, so nothing
  // is saved here first.
  return {.texts = kTexts, .retry = [](const ScreenChrome&) {
            return GotoSubscreenCmd(installRetry::NewModel(kRetryPath));
          }};
}

Model NewModel(const std::vector<std::string>& fullLog, std::string logPath, std::string paramsPath,
               std::string stepText, std::string totalText, std::string recordProblem) {
  // Five neighbouring arguments are strings, so only their order keeps them apart.
  return Model(fullLog, std::move(logPath), std::move(paramsPath), std::move(stepText),
               std::move(totalText), std::move(recordProblem), CurrentScreenSize());
}

}  // namespace ondra::wizard::screens::upgrade::upgradeFail
