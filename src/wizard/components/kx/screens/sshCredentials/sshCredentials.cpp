#include "wizard/components/kx/screens/sshCredentials/sshCredentials.h"

#include "platform/directory.h"
#include "tui/style/style.h"
#include "tui/widgets/cursor.h"
#include "wizard/common/messages.h"
#include "wizard/common/textInput.h"
#include "wizard/components/kx/helpScreens/assets.h"
#include "wizard/components/kx/screens/sshCredentials/texts.h"
#include "wizard/components/kx/toggleControls/keyBindings.h"
#include "wizard/preflight/preflight.h"

namespace ondra::wizard::screens::sshCredentials {

bool KeyFileUsable(const std::string& path) {
  if (path.empty()) return false;
  // Only that something is there: the path goes to the tool as typed, and
  // the tool says what it makes of it.
  return platform::PathType(path).has_value();
}

Model::Model(const std::string& mode)
    : chrome({"UpDownNav", "Continue", "Exit", "Back"}),
      password(TextInput()),
      sshPathEnter(TextInput()),
      path(mode),
      headerPath(toggleControls::HeaderWord(mode)) {
  cursor.choices = {kPasswordRow, kBrowseRow, kEnterPathRow};
  password.Options().echoMode = tui::widgets::EchoMode::Password;
  password.Focus();  // the blink starts with Init's command
  const char* asset = mode == "upgrade" ? kUpgradeHelpAsset : kInstallHelpAsset;
  chrome.helpPage = [asset] { return helpScreens::Asset(asset); };
}

Model NewModel(const std::string& mode) { return Model(mode); }

tui::Cmd Model::Init() {
  std::vector<std::string> keys = {kUserKey, kKeyPathKey, kPasswordKey, kCredTypeKey};
  for (std::string& key : ChromeDataKeys()) keys.push_back(std::move(key));
  return tui::Batch({GetDataCmd(std::move(keys)), tui::widgets::Blink()});
}

bool Model::getIsPasswordSelected() const { return cursor.Selected() == kPasswordRow; }

bool Model::getIsSSHKeyEnterSelected() const { return cursor.Selected() == kEnterPathRow; }

DataStore Model::dataToSave() const {
  DataStore values = chrome.ToggleState();
  values[kCredTypeKey] = cursor.Selected();
  bool usePassword = getIsPasswordSelected();
  values[kPasswordKey] = usePassword ? password.Value() : std::string();
  values[kKeyPathKey] = usePassword ? std::string() : sshPathEnter.Value();
  return values;
}

// The save reaches the data store before the move: the next step's
// condition reads "sshCredType".
tui::Cmd Model::saveThen(tui::Cmd move) const {
  return tui::Sequence({SaveDataCmd(dataToSave()), std::move(move)});
}

tui::Cmd Model::onEnter() {
  if (getIsPasswordSelected()) {
    validation.password = !password.Value().empty();
    return validation.password ? saveThen(NextScreenCmd()) : tui::Cmd{};
  }
  if (getIsSSHKeyEnterSelected()) {
    validation.sshKey = KeyFileUsable(sshPathEnter.Value());
    // A file SSH would refuse (open to others, say) is said so here, in
    // the words of "ondra check", not found out by the run.
    keyProblem = validation.sshKey ? preflight::KeyFileError(sshPathEnter.Value()) : "";
    if (!keyProblem.empty()) validation.sshKey = false;
    return validation.sshKey ? saveThen(NextScreenCmd()) : tui::Cmd{};
  }
  validation.sshKey = true;  // the browser picks a file that exists
  keyProblem.clear();
  return saveThen(NextScreenCmd());
}

// Typing goes to the field of the highlighted row; the browse row has none.
tui::Cmd Model::feedFields(const tui::Msg& msg) {
  std::vector<tui::Cmd> cmds;
  auto feed = [&](tui::widgets::TextInput& field, bool highlighted) {
    if (!highlighted) {
      field.Blur();
      return;
    }
    if (!field.Focused()) cmds.push_back(field.Focus());
    auto [edited, cmd] = field.Update(msg);
    field = std::move(edited);
    cmds.push_back(std::move(cmd));
  };
  feed(password, getIsPasswordSelected());
  feed(sshPathEnter, getIsSSHKeyEnterSelected());
  std::erase_if(cmds, [](const tui::Cmd& cmd) { return !cmd; });
  if (cmds.empty()) return {};
  return cmds.size() == 1 ? cmds.front() : tui::Batch(std::move(cmds));
}

std::pair<Model, tui::Cmd> Model::Update(const tui::Msg& msg) const {
  Model next = *this;
  next.chrome.Apply(msg);
  if (const auto* received = tui::MsgAs<ReceiveDataMsg>(msg)) {
    const DataStore& values = received->Values;
    if (const auto* user = DataAs<std::string>(values, kUserKey)) next.sshUser = *user;
    if (const auto* stored = DataAs<std::string>(values, kPasswordKey)) {
      next.password.SetValue(*stored);
    }
    if (const auto* keyPath = DataAs<std::string>(values, kKeyPathKey)) {
      next.sshPathEnter.SetValue(*keyPath);
    }
    if (const auto* type = DataAs<std::string>(values, kCredTypeKey)) next.cursor.Select(*type);
  }

  tui::Cmd move;
  if (const auto* key = tui::MsgAs<tui::KeyMsg>(msg)) {
    bool helpWasShown = next.chrome.helpDisplayed;
    switch (next.chrome.HandleKey(*key)) {
      case ChromeKey::Continue:
        move = next.onEnter();
        break;
      case ChromeKey::Back:
        move = next.saveThen(PrevScreenCmd());
        break;
      case ChromeKey::Exit:
        move = next.saveThen(GoToWarningScreenCmd());
        break;
      case ChromeKey::Handled:
        // A key that only closed the help page was not meant for a field.
        if (helpWasShown) return {next, {}};
        break;
      case ChromeKey::Unhandled:
        if (key->key == "up") next.cursor.Up();
        if (key->key == "down") next.cursor.Down();
        break;
    }
  }
  tui::Cmd typed = next.feedFields(msg);
  if (!move) return {next, typed};
  if (!typed) return {next, move};
  return {next, tui::Batch({std::move(move), std::move(typed)})};
}

std::string Model::body() const {
  std::string text;
  if (!sshUser.empty()) text += kUserLine + sshUser + "\n\n";
  text += kIntro;
  text += kSelect;
  for (size_t i = 0; i < cursor.choices.size(); ++i) {
    bool on = static_cast<int>(i) == cursor.position;
    text += on ? "[*] " : "[ ] ";
    text += cursor.choices[i];
    // Set off from the label, so the field's prompt does not read as its end.
    if (on && cursor.choices[i] == kPasswordRow) text += " " + password.View();
    text += '\n';
  }
  if (getIsPasswordSelected() && !validation.password && password.Value().empty()) {
    text += ErrorStyle(kNoPassword);
  }
  if (getIsSSHKeyEnterSelected()) {
    text += sshPathEnter.View() + "\n";
    if (!validation.sshKey)
      text += ErrorStyle(keyProblem.empty() ? kInvalidPath : "- " + keyProblem);
  }
  return text;
}

std::string Model::View() const { return View(CurrentScreenSize()); }

std::string Model::View(ScreenSize size) const {
  std::string title = headerPath + kTitle;
  if (chrome.helpDisplayed) return chrome.HelpPageView(title, size);
  return PrintWithLayout(GetTitle(title, chrome.StepNumber, chrome.TotalSteps, size.width),
                         tui::style::Wrap(body(), size.width), chrome.HelpBar(), size);
}

}  // namespace ondra::wizard::screens::sshCredentials
