/*
 * Puts a yes-or-no question between two parts of the upgrade and turns the chosen row into going
 * on or quitting. The chrome interprets each key first, and only what it does not use reaches the
 * cursor. The help page, while open, replaces the question.
 */
#include "wizard/components/kx/screens/upgrade/continueUpgrade/continueUpgrade.h"

#include "wizard/common/messages.h"
#include "wizard/components/kx/helpScreens/assets.h"
#include "wizard/components/kx/screens/upgrade/continueUpgrade/texts.h"

namespace ondra::wizard::screens::upgrade::continueUpgrade {

Model::Model() : chrome({"UpDownNav", "Continue", "Exit"}) {
  // The order matters: Update takes row 0 as yes and any other row as no.
  cursor.choices = {kYes, kNo};
  chrome.helpPage = [] { return helpScreens::Asset(kHelpAsset); };
}

Model NewModel() { return Model(); }

tui::Cmd Model::Init() { return GetDataCmd(ChromeDataKeys()); }

std::pair<Model, tui::Cmd> Model::Update(const tui::Msg& msg) const {
  Model next = *this;
  next.chrome.Apply(msg);
  const auto* key = tui::MsgAs<tui::KeyMsg>(msg);
  if (key == nullptr) return {next, {}};
  const bool fullHelp = next.chrome.help.ShowAll();
  switch (next.chrome.HandleKey(*key)) {
    case ChromeKey::Continue:
      // "No" ends the program at once, without the exit warning that the Exit key leads to.
      if (next.cursor.position != 0) return {next, tui::Quit()};
      return {next, NextScreenCmd()};
    case ChromeKey::Exit:
      return {next, GoToWarningScreenCmd()};
    case ChromeKey::Handled:
      // Only a change of the full-help flag is saved; other handled keys, such as those for the
      // help page, need no command.
      if (next.chrome.help.ShowAll() != fullHelp) {
        return {next, SaveDataCmd(next.chrome.ToggleState())};
      }
      return {next, {}};
    case ChromeKey::Back:  // the conversion cannot be gone back over
    case ChromeKey::Unhandled:
      // Two rows: up and down both move to the other one.
      if (key->key == "up") next.cursor.Up();
      if (key->key == "down") next.cursor.Down();
      return {next, {}};
  }
  return {next, {}};
}

std::string Model::View() const { return View(CurrentScreenSize()); }

// The body is not word-wrapped: its longest line fits in 80 columns.
std::string Model::View(ScreenSize size) const {
  // Checked first, because the help page takes the whole screen.
  if (chrome.helpDisplayed) return chrome.HelpPageView(kTitle, size);
  return PrintWithLayout(GetTitle(kTitle, chrome.StepNumber, chrome.TotalSteps, size.width),
                         kQuestion + cursor.Rows(), chrome.HelpBar(), size);
}

}  // namespace ondra::wizard::screens::upgrade::continueUpgrade
