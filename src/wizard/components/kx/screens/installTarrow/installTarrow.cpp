/*
 * Puts a two-row question on a shared ChoiceScreen and adds a version check to it. The first row
 * moves on to the next screen; the second runs the check as a command, whose result comes back to
 * Update as a tarrowCheckedMsg. A supported tool then moves on, while a refused one sets the state
 * from which warning() builds its text. The checking flag keeps a second check from starting while
 * one is running.
 */
#include "wizard/components/kx/screens/installTarrow/installTarrow.h"

#include <fmt/format.h>

#include "wizard/common/messages.h"
#include "wizard/components/kx/helpScreens/assets.h"
#include "wizard/components/kx/screens/installTarrow/texts.h"
#include "wizard/components/kx/toggleControls/keyBindings.h"

namespace ondra::wizard::screens::installTarrow {

namespace {

constexpr const char* kUpgradePath = "upgrade";

ChoiceScreenSpec Spec(const std::string& path) {
  const bool upgrade = path == kUpgradePath;
  ChoiceScreenSpec spec;
  spec.title = toggleControls::HeaderWord(path) + kTitle;
  spec.prompt = fmt::format(fmt::runtime(kPrompt), upgrade ? kUpgradeWord : kInstallWord);
  // Update acts on position 0 as the automatic installation, so this order must not change.
  spec.choices = {kInstallNow, kInstallByHand};
  const char* asset = upgrade ? kUpgradeHelpAsset : kInstallHelpAsset;
  spec.helpPage = [asset] { return helpScreens::Asset(asset); };
  // No answer key: the choice is acted on, not kept.
  return spec;
}

}  // namespace

// Members are initialised in declaration order: screen reads the parameter before it is moved
// from, and headerPath must use this->path because the parameter is empty-handed by then.
Model::Model(std::string path, VersionCheck check)
    : screen(Spec(path)),
      path(std::move(path)),
      headerPath(toggleControls::HeaderWord(this->path)),
      check_(std::move(check)) {}

Model NewModel(const std::string& path, VersionCheck check) {
  return Model(path, std::move(check));
}

tui::Cmd Model::Init() { return screen.Init(); }

std::pair<Model, tui::Cmd> Model::Update(const tui::Msg& msg) const {
  Model next = *this;
  if (const auto* checked = tui::MsgAs<tarrowCheckedMsg>(msg)) {
    // Cleared whatever the result, so that the user can fix the tool and press "enter" again.
    next.checking = false;
    next.tarrowSupported = checked->found.supported;
    next.tarrowVersion = checked->found.version;
    next.showWarning = !next.tarrowSupported;
    return {next, next.tarrowSupported ? NextScreenCmd() : tui::Cmd()};
  }
  // "h" opens the help page as "ctrl+h" does (and, while it shows, closes
  // it as any key does).
  const auto* key = tui::MsgAs<tui::KeyMsg>(msg);
  // Read before the screen handles the key, so that the Handled case can tell a flipped flag from
  // other handled keys.
  const bool fullHelp = next.screen.chrome.help.ShowAll();
  tui::KeyMsg helpKey;
  helpKey.key = "ctrl+h";
  ChoiceUpdate update =
      next.screen.Update(key != nullptr && key->key == "h" ? tui::Msg(helpKey) : msg);
  switch (update.key) {
    case ChromeKey::Continue:
      if (next.screen.cursor.position == 0) {
        next.showWarning = false;
        return {next, NextScreenCmd()};
      }
      if (next.checking) return {next, {}};
      next.checking = true;
      // The command holds its own copy of the check, so it does not depend on this model still
      // existing when it runs.
      return {next, [check = next.check_] { return tui::Msg(tarrowCheckedMsg{check()}); }};
    case ChromeKey::Back:
      return {next, PrevScreenCmd()};
    case ChromeKey::Exit:
      return {next, tui::Sequence(
                        {SaveDataCmd(next.screen.chrome.ToggleState()), GoToWarningScreenCmd()})};
    case ChromeKey::Handled:
      // The full-help flag is kept at once: this screen saves nothing else.
      if (next.screen.chrome.help.ShowAll() != fullHelp) {
        return {next, SaveDataCmd(next.screen.chrome.ToggleState())};
      }
      return {next, {}};
    case ChromeKey::Unhandled:
      break;
  }
  return {next, {}};
}

namespace {

// Styled line by line: a styled block would pad its shorter lines with
// blanks to the longest.
std::string StyledLines(std::string_view text) {
  std::string styled;
  while (true) {
    auto end = text.find('\n');
    // Empty pieces are not styled: a text starting with "\n- " first adds a bare line break, then
    // the styled line. On the last piece end is npos, and substr takes all that is left.
    if (!text.substr(0, end).empty()) styled += ErrorStyle(text.substr(0, end));
    if (end == std::string_view::npos) return styled;
    styled += '\n';
    text.remove_prefix(end + 1);
  }
}

}  // namespace

std::string Model::warning() const {
  if (!showWarning || tarrowSupported) return {};
  // An empty version means the tool did not run, so it is reported as not installed and not as
  // unsupported.
  if (tarrowVersion.empty()) return StyledLines(kNotInstalled);
  return StyledLines(fmt::format(fmt::runtime(kUnsupportedVersion), ShownVersion(tarrowVersion)));
}

std::string Model::View() const { return View(CurrentScreenSize()); }

std::string Model::View(ScreenSize size) const { return screen.View(warning(), size); }

}  // namespace ondra::wizard::screens::installTarrow
