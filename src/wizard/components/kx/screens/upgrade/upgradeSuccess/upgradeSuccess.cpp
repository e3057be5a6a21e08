/*
 * Shows the page that ends a successful upgrade and handles its two keys. The model only carries
 * the texts it was built with: View assembles the page from them on each call, and Update never
 * changes them but answers a key with a command that opens another screen. The two releases serve
 * one purpose here, to decide whether the host key warning is shown.
 */
#include "wizard/components/kx/screens/upgrade/upgradeSuccess/upgradeSuccess.h"

#include <fmt/format.h>

#include "base/semver.h"
#include "tui/style/style.h"
#include "wizard/common/messages.h"
#include "wizard/components/kx/screens/finalScreen/finalScreen.h"
#include "wizard/components/kx/screens/upgrade/fennikWarning/fennikWarning.h"
#include "wizard/components/kx/screens/upgrade/upgradeSuccess/texts.h"
#include "wizard/utils/runScreen/runScreen.h"

namespace ondra::wizard::screens::upgrade::upgradeSuccess {

bool CrossesHostKeyRelease(const std::string& installed, const std::string& target) {
  auto from = SemVer::Parse(installed);
  auto to = SemVer::Parse(target);
  auto threshold = SemVer::Parse(kHostKeyRelease);
  // A release that cannot be read says nothing about the crossing; a
  // warning the user does not need is no better than none, and the page
  // stays one key away.
  if (!from || !to || !threshold) return false;
  // The lower bound is strict and the upper one is not: 2021.7.9 to 2023.8.0 crosses, and so does
  // 2021.7.9 to 2023.4.0, but 2023.4.0 to 2023.8.0 does not, since the installed release already
  // had the requirement.
  return *from < *threshold && *to >= *threshold;
}

// In the last initializer the name in parentheses is the parameter, which hides the member of the
// same name.
Model::Model(std::string logPath, std::string paramsPath, std::string primaryHost,
             std::string installedRelease, std::string targetRelease, std::string recordProblem)
    : logFilePath(std::move(logPath)),
      paramsFilePath(std::move(paramsPath)),
      primaryHostname(std::move(primaryHost)),
      currentVersion(std::move(installedRelease)),
      upgradeVersion(std::move(targetRelease)),
      recordProblem(std::move(recordProblem)) {}

Model NewModel(std::string logPath, std::string paramsPath, std::string primaryHost,
               std::string currentVersion, std::string upgradeVersion, std::string recordProblem) {
  return Model(std::move(logPath), std::move(paramsPath), std::move(primaryHost),
               std::move(currentVersion), std::move(upgradeVersion), std::move(recordProblem));
}

bool Model::ShowsHostKeyWarning() const {
  return CrossesHostKeyRelease(currentVersion, upgradeVersion);
}

std::pair<Model, tui::Cmd> Model::Update(const tui::Msg& msg) const {
  const auto* key = tui::MsgAs<tui::KeyMsg>(msg);
  // Messages other than key presses leave the page as it is.
  if (key == nullptr) return {*this, {}};
  if (key->key == "enter") return {*this, GotoSubscreenCmd(finalScreen::NewModel(kTitle))};
  if (key->key == "ctrl+w") return {*this, GotoSubscreenCmd(fennikWarning::NewModel())};
  return {*this, {}};
}

std::string Model::View() const { return View(CurrentScreenSize()); }

std::string Model::View(ScreenSize size) const {
  std::string body = kDone;
  // The problem comes before the paths, so the reader meets it ahead of the parameters paragraph,
  // whose path may be empty.
  if (!recordProblem.empty())
    body += runkit::RecordProblemLine(recordProblem, paramsFilePath) + "\n\n";
  body += fmt::format(fmt::runtime(kConsole), primaryHostname);
  body += fmt::format(fmt::runtime(kLogFile), logFilePath);
  body += fmt::format(fmt::runtime(kParamsFile), paramsFilePath);
  body += kBackups;
  // Decided once, so the paragraph and the help line cannot disagree.
  const bool warn = ShowsHostKeyWarning();
  if (warn) body += kHostKeyWarning;
  // A step of one: the run is over.
  return PrintWithLayout(GetTitle(kTitle, 1, 1, size.width), tui::style::Wrap(body, size.width),
                         warn ? kHelpLineWithWarning : kHelpLine, size);
}

}  // namespace ondra::wizard::screens::upgrade::upgradeSuccess
