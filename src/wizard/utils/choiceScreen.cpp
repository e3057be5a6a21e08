/*
 * Runs a screen on which one of several rows is highlighted. Init asks for the stored answers,
 * Update sets the cursor from the reply, and later key presses move it or leave the screen. The
 * chrome reads a key first, and the cursor gets only what the chrome leaves over. Leaving saves
 * the answers before it moves.
 */
#include "wizard/utils/choiceScreen.h"

#include "wizard/common/messages.h"

namespace ondra::wizard {

void ChoiceCursor::Up() {
  // With no rows the wrap would set the position to -1.
  if (choices.empty()) return;
  position = position <= 0 ? static_cast<int>(choices.size()) - 1 : position - 1;
}

void ChoiceCursor::Down() {
  if (choices.empty()) return;
  position = position >= static_cast<int>(choices.size()) - 1 ? 0 : position + 1;
}

void ChoiceCursor::Select(const std::string& label) {
  // The loop runs on after a match, so of two equal labels the last one is highlighted.
  for (size_t i = 0; i < choices.size(); ++i) {
    if (choices[i] == label) position = static_cast<int>(i);
  }
}

std::string ChoiceCursor::Selected() const {
  if (position < 0 || position >= static_cast<int>(choices.size())) return "";
  return choices[static_cast<size_t>(position)];
}

std::string ChoiceCursor::Rows() const {
  std::string rows;
  for (size_t i = 0; i < choices.size(); ++i) {
    rows += static_cast<int>(i) == position ? "[*] " : "[ ] ";
    rows += choices[i];
    rows += '\n';
  }
  return rows;
}

// The chrome is declared before spec_ and so is built first, while spec is still whole; after the
// move the body reads only spec_.
ChoiceScreen::ChoiceScreen(ChoiceScreenSpec spec)
    : chrome(spec.bindings, spec.hideHelp), spec_(std::move(spec)) {
  cursor.choices = spec_.choices;
  chrome.helpPage = spec_.helpPage;
}

tui::Cmd ChoiceScreen::Init() const {
  std::vector<std::string> keys = ChromeDataKeys();
  if (!spec_.answerKey.empty()) keys.push_back(spec_.answerKey);
  if (!spec_.firstRowFlagKey.empty()) keys.push_back(spec_.firstRowFlagKey);
  keys.insert(keys.end(), spec_.alsoAsked.begin(), spec_.alsoAsked.end());
  return GetDataCmd(std::move(keys));
}

DataStore ChoiceScreen::DataToSave() const {
  DataStore values = chrome.ToggleState();
  if (!spec_.answerKey.empty()) values[spec_.answerKey] = cursor.Selected();
  if (!spec_.firstRowFlagKey.empty()) values[spec_.firstRowFlagKey] = cursor.position == 0;
  if (spec_.derivedAnswers) values.merge(spec_.derivedAnswers(cursor.Selected()));
  return values;
}

ChoiceUpdate ChoiceScreen::Update(const tui::Msg& msg) {
  // This has to come before chrome.Apply, which would otherwise see the new size.
  if (spec_.keepHelpWidth && tui::MsgAs<tui::WindowSizeMsg>(msg)) return {};
  chrome.Apply(msg);
  if (const auto* received = tui::MsgAs<ReceiveDataMsg>(msg)) {
    if (const auto* answer = DataAs<std::string>(received->Values, spec_.answerKey)) {
      cursor.Select(*answer);
    }
    // Read after the label, so the flag decides when both are stored. With fewer than two rows it
    // is ignored, as false would point past the end.
    const bool* flag = DataAs<bool>(received->Values, spec_.firstRowFlagKey);
    if (flag != nullptr && cursor.choices.size() >= 2) cursor.position = *flag ? 0 : 1;
    return {};
  }
  const auto* key = tui::MsgAs<tui::KeyMsg>(msg);
  if (key == nullptr) return {};

  ChoiceUpdate update{chrome.HandleKey(*key), {}};
  switch (update.key) {
    case ChromeKey::Continue:
      update.cmd = tui::Sequence({SaveDataCmd(DataToSave()), NextScreenCmd()});
      break;
    case ChromeKey::Back:
      update.cmd = tui::Sequence({SaveDataCmd(DataToSave()), PrevScreenCmd()});
      break;
    case ChromeKey::Exit:
      update.cmd = tui::Sequence({SaveDataCmd(DataToSave()), GoToWarningScreenCmd()});
      break;
    case ChromeKey::Unhandled:
      if (key->key == "up" || key->key == "down") {
        key->key == "up" ? cursor.Up() : cursor.Down();
        // Marked as handled so that a screen built on this one can tell the key was used; other
        // keys stay Unhandled for it.
        update.key = ChromeKey::Handled;
      }
      break;
    case ChromeKey::Handled:
      break;
  }
  return update;
}

std::string ChoiceScreen::View(std::string_view extra) const {
  return View(extra, CurrentScreenSize());
}

std::string ChoiceScreen::View(std::string_view extra, ScreenSize size) const {
  if (chrome.helpDisplayed) return chrome.HelpPageView(spec_.title, size);
  return chrome.View(spec_.title, spec_.prompt + cursor.Rows() + std::string(extra), size);
}

}  // namespace ondra::wizard
