#include "wizard/components/kx/screens/upgrade/installDetailsFail/installDetailsFail.h"

#include <fmt/format.h>

#include "tui/style/style.h"
#include "wizard/common/messages.h"
#include "wizard/components/kx/screens/upgrade/installDetailsFail/texts.h"

namespace ondra::wizard::screens::upgrade::installDetailsFail {

Model::Model(std::vector<std::string> fullLog, std::string logPath, ScreenSize size)
    : chrome({"Scroll", "Retry", "Exit"}, true),
      log(fullLog, size),
      logFilePath(std::move(logPath)) {}

Model NewModel(std::vector<std::string> fullLog, std::string logPath) {
  return Model(std::move(fullLog), std::move(logPath), CurrentScreenSize());
}

tui::Cmd Model::Init() { return GetDataCmd(ChromeDataKeys()); }

std::pair<Model, tui::Cmd> Model::Update(const tui::Msg& msg) const {
  Model next = *this;
  next.chrome.Apply(msg);
  if (const auto* size = tui::MsgAs<tui::WindowSizeMsg>(msg)) {
    next.log.Resize({size->width, size->height});
    return {next, {}};
  }
  const auto* key = tui::MsgAs<tui::KeyMsg>(msg);
  if (key == nullptr) return {next, {}};
  if (key->key == "ctrl+r") {
    return {next, tui::Sequence({SaveDataCmd(next.chrome.ToggleState()), SetWorkflowCmd(kWorkflow),
                                 ExitSubscreensCmd()})};
  }
  switch (next.chrome.HandleKey(*key)) {
    case ChromeKey::Exit:
      return {next,
              tui::Sequence({SaveDataCmd(next.chrome.ToggleState()), GoToWarningScreenCmd()})};
    case ChromeKey::Handled:  // the full help flipped, saved with the next move
      return {next, {}};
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
  std::string body = kNotFetched + log.View(size) + "\n\n";
  body += tui::style::Wrap(kDetails, size.width);
  body += fmt::format(fmt::runtime(kLogFile), logFilePath);
  return PrintWithLayout(GetTitle(kTitle, -1, -1, size.width), body, chrome.HelpBar(), size);
}

}  // namespace ondra::wizard::screens::upgrade::installDetailsFail
