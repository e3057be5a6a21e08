/*
 * Builds the success page from paths, host name and step numbers handed in at construction, and
 * opens the final screen on "enter". Nothing changes after construction: Update returns a copy of
 * the model, and View puts the text together anew for the given size. Wrapping happens after all
 * values are filled in, so long paths count towards the line width.
 */
#include "wizard/components/kx/screens/installSuccess/installSuccess.h"

#include <fmt/format.h>

#include "tui/style/style.h"
#include "wizard/common/messages.h"
#include "wizard/components/kx/screens/finalScreen/finalScreen.h"
#include "wizard/components/kx/screens/installSuccess/texts.h"
#include "wizard/utils/runScreen/runScreen.h"

namespace ondra::wizard::screens::installSuccess {

Model::Model(std::string logPath, std::string paramsPath, std::string primaryHost, int step,
             int total, std::string recordProblem)
    : logFilePath(std::move(logPath)),
      paramsFilePath(std::move(paramsPath)),
      primaryHostname(std::move(primaryHost)),
      StepNumber(step),
      TotalSteps(total),
      recordProblem(std::move(recordProblem)) {}

Model NewModel(std::string logPath, std::string paramsPath, std::string primaryHost, int step,
               int total, std::string recordProblem) {
  return Model(std::move(logPath), std::move(paramsPath), std::move(primaryHost), step, total,
               std::move(recordProblem));
}

std::pair<Model, tui::Cmd> Model::Update(const tui::Msg& msg) const {
  const auto* key = tui::MsgAs<tui::KeyMsg>(msg);
  if (key != nullptr && key->key == "enter") {
    // The final screen gets the same title and opens as a subscreen, so this one remains
    // underneath to go back to.
    return {*this, GotoSubscreenCmd(finalScreen::NewModel(kTitle))};
  }
  return {*this, {}};
}

std::string Model::View() const { return View(CurrentScreenSize()); }

std::string Model::View(ScreenSize size) const {
  std::string body = kDone;
  // An empty recordProblem means the record is in its usual place, and the extra paragraph is left
  // out.
  if (!recordProblem.empty())
    body += runkit::RecordProblemLine(recordProblem, paramsFilePath) + "\n\n";
  body += kBackups;
  // fmt::runtime turns off the compile-time check of the format string, so a placeholder without
  // an argument would throw when the screen is drawn.
  body += fmt::format(fmt::runtime(kLogFile), logFilePath);
  body += fmt::format(fmt::runtime(kConsole), primaryHostname);
  body += kResetNow;
  body += fmt::format(fmt::runtime(kLoginStep), paramsFilePath);
  body += kResetStep;
  return PrintWithLayout(GetTitle(kTitle, StepNumber, TotalSteps, size.width),
                         tui::style::Wrap(body, size.width), kHelpLine, size);
}

}  // namespace ondra::wizard::screens::installSuccess
