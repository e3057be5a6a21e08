/*
 * Shows a fixed notice about the supported Tarrow range and reacts to two keys, back and exit.
 * Update works on a copy of the model, lets the chrome take in the message first, and turns the
 * key's meaning into a command.
 */
#include "wizard/components/kx/screens/tarrowUnsupported/tarrowUnsupported.h"

#include <fmt/format.h>

#include "utils/check_dependencies.h"
#include "wizard/common/messages.h"
#include "wizard/components/kx/toggleControls/keyBindings.h"

namespace ondra::wizard::screens::tarrowUnsupported {

Model::Model(std::string path) : path(std::move(path)), chrome({"Back", "Exit"}, true) {}

Model NewModel(const std::string& path) { return Model(path); }

tui::Cmd Model::Init() { return GetDataCmd(ChromeDataKeys()); }

std::pair<Model, tui::Cmd> Model::Update(const tui::Msg& msg) const {
  Model next = *this;
  next.chrome.Apply(msg);
  const auto* key = tui::MsgAs<tui::KeyMsg>(msg);
  if (key == nullptr) return {next, {}};
  switch (next.chrome.HandleKey(*key)) {
    case ChromeKey::Back:
      // The help toggle is stored ahead of the move, so the previous screen can read it.
      return {next, tui::Sequence({SaveDataCmd(next.chrome.ToggleState()), PrevScreenCmd()})};
    case ChromeKey::Exit:
      return {next, GoToWarningScreenCmd()};
    // A help toggle lands here too: the copy keeps it, but it is stored only with Back.
    default:
      return {next, {}};
  }
}

std::string Model::View() const {
  // The range is half open: the minimum is accepted, the maximum is not.
  std::string body = fmt::format(
      "The installed Tarrow version is not supported: Ondra needs a version from {} up to, but "
      "not including, {}. Install a supported version, then press CTRL+B to return to the "
      "review.\n",
      utils::kMinTarrowVersion, utils::kMaxTarrowVersion);
  return chrome.View(toggleControls::HeaderWord(path) + " - Tarrow", body);
}

}  // namespace ondra::wizard::screens::tarrowUnsupported
