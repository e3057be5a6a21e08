/*
 * Asks whether the product is fetched directly or by the air-gapped way, and keeps the answer
 * under "download_mode". Init requests the stored answer, and Update turns the reply into a cursor
 * row. The cursor row is the whole state of the answer: dataToSave derives the stored word from it
 * and body marks it. Keys go to the chrome first, and only those it leaves unhandled move the
 * cursor. Continue, Back and Exit each save before the screen changes.
 */
#include "wizard/components/kx/screens/direct_download/direct_download.h"

#include "wizard/common/messages.h"
#include "wizard/components/kx/helpScreens/assets.h"
#include "wizard/components/kx/screens/direct_download/texts.h"
#include "wizard/components/kx/toggleControls/keyBindings.h"

namespace ondra::wizard::screens::direct_download {

namespace {

constexpr const char* kUpgradeMode = "upgrade";
// These indices must match the order in which the constructor fills cursor.choices, since loading
// and saving use the index, not the label.
constexpr int kAirGappedRowIndex = 0;
constexpr int kDirectRowIndex = 1;

}  // namespace

Model::Model(std::string mode)
    : chrome({"UpDownNav", "Continue", "Back", "Exit"}),
      path(std::move(mode)),
      headerPath(toggleControls::HeaderWord(path)) {
  cursor.choices = {kAirGappedRow, kDirectRow};
  // Any mode other than "upgrade" gets the installation help, the same fallback as the intro and
  // title use.
  const char* asset = path == kUpgradeMode ? kUpgradeHelpAsset : kInstallHelpAsset;
  chrome.helpPage = [asset] { return helpScreens::Asset(asset); };
}

Model NewModel(const std::string& mode) { return Model(mode); }

tui::Cmd Model::Init() {
  return GetDataCmd({"download_mode", kToggledControlsKey, "totalSteps", "currentStep"});
}

DataStore Model::dataToSave() const {
  DataStore values = chrome.ToggleState();
  values["download_mode"] =
      std::string(cursor.position == kAirGappedRowIndex ? kAirGapped : kDirect);
  return values;
}

std::pair<Model, tui::Cmd> Model::Update(const tui::Msg& msg) const {
  Model next = *this;
  // Runs for every message, because the toggle flag and step numbers Init asked for are not read
  // anywhere else in this method.
  next.chrome.Apply(msg);
  if (const auto* received = tui::MsgAs<ReceiveDataMsg>(msg)) {
    if (const auto* mode = DataAs<std::string>(received->Values, "download_mode")) {
      // Any stored word other than kAirGapped selects row 1; with no stored string the cursor
      // stays where it was.
      next.cursor.position = *mode == kAirGapped ? kAirGappedRowIndex : kDirectRowIndex;
    }
    return {next, {}};
  }
  const auto* key = tui::MsgAs<tui::KeyMsg>(msg);
  if (key == nullptr) return {next, {}};
  switch (next.chrome.HandleKey(*key)) {
    case ChromeKey::Continue:
      // The sequence finishes the save before moving on, and it saves from next, so the row just
      // chosen is what gets stored.
      return {next, tui::Sequence({SaveDataCmd(next.dataToSave()), NextScreenCmd()})};
    case ChromeKey::Back:
      return {next, tui::Sequence({SaveDataCmd(next.dataToSave()), PrevScreenCmd()})};
    case ChromeKey::Exit:
      return {next, tui::Sequence({SaveDataCmd(next.dataToSave()), GoToWarningScreenCmd()})};
    case ChromeKey::Unhandled:
      if (key->key == "up") next.cursor.Up();
      if (key->key == "down") next.cursor.Down();
      return {next, {}};
    case ChromeKey::Handled:
      return {next, {}};
  }
  return {next, {}};
}

std::string Model::body() const {
  std::string text = path == kUpgradeMode ? kUpgradeIntro : kInstallIntro;
  text += kIntroEnd;
  // With path "upgrade" this gives "Do you require an air-gapped upgrade?", so path must stay a
  // word that reads well in the sentence.
  text += kQuestion + path + "?\n\n";
  for (size_t i = 0; i < cursor.choices.size(); ++i) {
    text += static_cast<int>(i) == cursor.position ? "[*] " : "[ ] ";
    text += cursor.choices[i] + path + ".\n";
  }
  return text;
}

std::string Model::View() const { return View(CurrentScreenSize()); }

std::string Model::View(ScreenSize size) const {
  std::string title = headerPath + (path == kUpgradeMode ? kUpgradeTitle : kInstallTitle);
  if (chrome.helpDisplayed) return chrome.HelpPageView(title, size);
  return chrome.View(title, body(), size);
}

}  // namespace ondra::wizard::screens::direct_download
