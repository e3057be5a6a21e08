/*
 * Offers the rows for installing, upgrading and, when there is something to load, a previous
 * session. A row's text is also its value: onEnter compares it, dataToSave stores it under
 * "installType", and Update selects it again when the stored data arrives. Continuing and exiting
 * both save before they move on. Whether the load row exists is settled when the model is made.
 */
#include "wizard/components/kx/screens/installationType/installationType.h"

#include <fmt/format.h>

#include "base/addresses.h"
#include "tui/style/style.h"
#include "wizard/common/messages.h"
#include "wizard/components/kx/helpScreens/assets.h"
#include "wizard/components/kx/screens/installationType/texts.h"
#include "wizard/components/kx/screens/loadSession/loadSession.h"
#include "wizard/components/kx/screens/loadSession/sessionFiles.h"
#include "wizard/utils/layout.h"
#include "wizard/utils/terminal_size.h"

namespace ondra::wizard::screens::installationType {

namespace {

std::string CoveredProducts() {
  return fmt::format(
      "Your KX licence also covers {} and {}, so you can bring them into the same "
      "infrastructure whenever you are ready.",
      addresses::kCoveredProductA, addresses::kCoveredProductB);
}

std::string Caution() {
  return tui::style::Style()
      .Foreground(tui::style::Color::Adaptive(kCautionLight, kCautionDark))
      .Render(kUpgradeCaution);
}

// The session list is built when the command runs, so its folder scan stays
// off the UI loop.
tui::Cmd OpenSessionList() {
  return [] { return tui::Msg(GotoSubscreenMsg{loadSession::NewModel()}); };
}

}  // namespace

std::vector<std::string> Rows(bool canLoad) {
  std::vector<std::string> rows = {kInstall, kUpgrade};
  if (canLoad) rows.emplace_back(kLoad);
  return rows;
}

// The records folder is listed only when there is no last session. A listing that fails counts as
// having no records, so the load row is left out rather than an error shown.
bool CanLoadPreviousSession() {
  if (loadSession::LastSessionExists()) return true;
  auto records = loadSession::ListRecords(loadSession::kRecordsFolder);
  return records && !records->empty();
}

Model::Model(bool canLoad) : chrome({"UpDownNav", "Continue", "Exit"}) {
  cursor.choices = Rows(canLoad);
  // Given as a function, so the page is fetched when it is asked for and not with each model.
  chrome.helpPage = [] { return helpScreens::Asset(kHelpAsset); };
}

Model NewModel() { return Model(CanLoadPreviousSession()); }

// The answer comes back as a ReceiveDataMsg, which restores the cursor in Update.
tui::Cmd Model::Init() { return GetDataCmd({kToggledControlsKey, "installType"}); }

// The row's text is added to the toggle state, so one save covers both.
DataStore Model::dataToSave() const {
  DataStore values = chrome.ToggleState();
  values["installType"] = cursor.Selected();
  return values;
}

tui::Cmd Model::onEnter() const {
  auto chosen = cursor.Selected();
  tui::Cmd move;
  if (chosen == kInstall) move = SetWorkflowCmd(loadSession::kInstallWorkflow);
  if (chosen == kUpgrade) move = SetWorkflowCmd(loadSession::kUpgradeWorkflow);
  if (chosen == kLoad) move = OpenSessionList();
  // A selection that matches no row does nothing at all: it is not saved either.
  if (!move) return {};
  // In sequence, not as a batch: the choice must be stored before the next workflow or screen can
  // ask for it.
  return tui::Sequence({SaveDataCmd(dataToSave()), move});
}

std::pair<Model, tui::Cmd> Model::Update(const tui::Msg& msg) const {
  Model next = *this;
  // The chrome sees every message first, including the stored data that the cursor reads below.
  next.chrome.Apply(msg);
  if (const auto* received = tui::MsgAs<ReceiveDataMsg>(msg)) {
    // A missing value, or one that is not a string, leaves the cursor where it is.
    if (const auto* row = DataAs<std::string>(received->Values, "installType")) {
      next.cursor.Select(*row);
    }
    return {next, {}};
  }
  const auto* key = tui::MsgAs<tui::KeyMsg>(msg);
  if (key == nullptr) return {next, {}};
  switch (next.chrome.HandleKey(*key)) {
    case ChromeKey::Continue:
      return {next, next.onEnter()};
    case ChromeKey::Exit:
      return {next, tui::Sequence({SaveDataCmd(next.dataToSave()), GoToWarningScreenCmd()})};
    case ChromeKey::Unhandled:
      // The arrows reach the cursor only when the chrome has no use for the key.
      if (key->key == "up") next.cursor.Up();
      if (key->key == "down") next.cursor.Down();
      return {next, {}};
    case ChromeKey::Back:  // nothing lies before the first screen
    case ChromeKey::Handled:
      return {next, {}};
  }
  return {next, {}};
}

std::string Model::body() const {
  std::string text = kIntro + CoveredProducts() + kQuestion;
  for (size_t i = 0; i < cursor.choices.size(); ++i) {
    bool on = static_cast<int>(i) == cursor.position;
    // The load row brings its own introduction and its own marked and unmarked texts, so the
    // general "[*] " form is for the other rows.
    if (cursor.choices[i] == kLoad) {
      text += kLoadIntro;
      text += on ? kLoadRowOn : kLoadRowOff;
    } else {
      text += (on ? "[*] " : "[ ] ") + cursor.choices[i] + "\n";
    }
  }
  // Follows the cursor: the caution appears as soon as the upgrade row is selected, before
  // "enter", and goes when the cursor leaves it.
  if (cursor.Selected() == kUpgrade) text += "\n" + Caution();
  return text;
}

std::string Model::View() const {
  // The help page takes the place of the whole screen, while the cursor keeps its position for the
  // return.
  if (chrome.helpDisplayed) return chrome.HelpPageView(kTitle);
  // Outside the workflows the title goes to the layout as it is.
  return PrintWithLayout(kTitle, tui::style::Wrap(body(), GetTerminalWidth()), chrome.HelpBar());
}

}  // namespace ondra::wizard::screens::installationType
