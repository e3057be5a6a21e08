#include "wizard/components/kx/screens/installTarrowFailed/installTarrowFailed.h"

#include <fmt/format.h>

#include "tui/style/style.h"
#include "wizard/common/messages.h"
#include "wizard/components/kx/screens/installTarrowFailed/texts.h"
#include "wizard/components/kx/toggleControls/keyBindings.h"

namespace ondra::wizard::screens::installTarrowFailed {

Model::Model(const std::vector<std::string>& lines, std::string logPath, const std::string& path,
             ScreenSize size)
    : chrome({"Scroll", "Exit", "Retry"}, true),
      log(lines, size),
      logFilePath(std::move(logPath)),
      headerPath(toggleControls::HeaderWord(path)) {}

Model NewModel(const std::vector<std::string>& lines, std::string logPath,
               const std::string& path) {
  return Model(lines, std::move(logPath), path, CurrentScreenSize());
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
    return {next,
            SetWorkflowCmd(headerPath == kInstallHeader ? kInstallWorkflow : kUpgradeWorkflow)};
  }
  switch (next.chrome.HandleKey(*key)) {
    case ChromeKey::Exit:
      return {next,
              tui::Sequence({SaveDataCmd(next.chrome.ToggleState()), GoToWarningScreenCmd()})};
    case ChromeKey::Handled:  // the full help flipped
      return {next, SaveDataCmd(next.chrome.ToggleState())};
    case ChromeKey::Continue:
    case ChromeKey::Back:
    case ChromeKey::Unhandled:
      next.log.Scroll(*key);
      return {next, {}};
  }
  return {next, {}};
}

std::string Model::View() const { return View(CurrentScreenSize()); }

std::string Model::View(ScreenSize size) const {
  std::string body = std::string(kFailed) + log.View(size) + "\n\n";
  body += tui::style::Wrap(std::string(kDetails) + fmt::format(fmt::runtime(kLogFile), logFilePath),
                           size.width);
  return PrintWithLayout(GetTitle(headerPath + kTitle, -1, -1, size.width), body, chrome.HelpBar(),
                         size);
}

}  // namespace ondra::wizard::screens::installTarrowFailed
