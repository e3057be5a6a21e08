#include "wizard/components/kx/screens/installFail/installFail.h"

#include "wizard/common/messages.h"
#include "wizard/components/kx/screens/installFail/texts.h"
#include "wizard/components/kx/screens/installRetry/installRetry.h"
#include "wizard/utils/runScreen/runScreen.h"

namespace ondra::wizard::screens::installFail {

Model::Model(std::vector<std::string> log, std::string logPath, std::string paramsPath,
             std::string stepText, std::string totalText, std::string recordProblem,
             ScreenSize size)
    : chrome({"Scroll", "Exit", "Retry"}, true),
      log(log, size),
      logFilePath(std::move(logPath)),
      paramsFilePath(std::move(paramsPath)),
      StepNumber(std::move(stepText)),
      TotalSteps(std::move(totalText)),
      recordProblem(std::move(recordProblem)) {}

Model NewModel(std::vector<std::string> log, std::string logPath, std::string paramsPath,
               std::string stepText, std::string totalText, std::string recordProblem) {
  return Model(std::move(log), std::move(logPath), std::move(paramsPath), std::move(stepText),
               std::move(totalText), std::move(recordProblem), CurrentScreenSize());
}

tui::Cmd Model::Init() {
  return tui::Batch({tui::ClearScreen(), GetDataCmd({kToggledControlsKey})});
}

std::pair<Model, tui::Cmd> Model::Update(const tui::Msg& msg) const {
  Model next = *this;
  next.chrome.Apply(msg);
  if (const auto* size = tui::MsgAs<tui::WindowSizeMsg>(msg)) {
    next.log.Resize({size->width, size->height});
    return {next, tui::ClearScreen()};
  }
  const auto* key = tui::MsgAs<tui::KeyMsg>(msg);
  if (key == nullptr) return {next, {}};
  if (key->key == "ctrl+r") {
    return {next, GotoSubscreenCmd(installRetry::NewModel("install"))};
  }
  tui::Cmd cmd = runkit::FailurePageKey(next.chrome, next.log, *key);
  return {next, cmd};
}

std::string Model::View() const { return View(CurrentScreenSize()); }

std::string Model::View(ScreenSize size) const {
  std::string body = kIncomplete + log.View(size) + "\n\n";
  body += runkit::FailurePageTail(kDetails, kLogFile, logFilePath, kParamsFile, paramsFilePath,
                                  recordProblem, size.width);
  return PrintWithLayout(GetTitle(kTitle, -1, -1, size.width), body, chrome.HelpBar(), size);
}

}  // namespace ondra::wizard::screens::installFail
