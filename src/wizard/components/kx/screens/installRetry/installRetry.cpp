/*
 * Offers two ways to run a workflow again after a failure and turns the chosen row into a sequence
 * of commands. The path picks one of two text sets, which also carries the workflow name, so
 * wording and target stay together. Only the full-help flag is saved from here; the choice itself
 * is acted on and not stored.
 */
#include "wizard/components/kx/screens/installRetry/installRetry.h"

#include "tui/style/style.h"
#include "wizard/common/messages.h"

namespace ondra::wizard::screens::installRetry {

Model::Model(const std::string& path)
    : path(path), chrome({"UpDownNav", "Continue", "Back", "Exit"}, true) {
  // The order is fixed by onEnter, which takes row 0 as starting afresh. texts() reads the member
  // path, which is already set by the time this body runs.
  cursor.choices = {texts().startAfresh, texts().keepAnswers};
}

Model NewModel(const std::string& path) { return Model(path); }

const Texts& Model::texts() const { return path == "upgrade" ? kUpgradeTexts : kInstallTexts; }

tui::Cmd Model::Init() {
  return tui::Batch({tui::ClearScreen(), GetDataCmd({kToggledControlsKey})});
}

tui::Cmd Model::onEnter() const {
  if (cursor.position == 0) {
    // Sequenced so that the answers are gone and the workflow is set before the subscreens close.
    return tui::Sequence({ClearDataCmd(), SetWorkflowCmd(texts().workflow), ExitSubscreensCmd()});
  }
  // Nothing is cleared here, so the answers remain; the workflow is set before going to
  // kRetryStep, a step within it.
  return tui::Sequence(
      {SetWorkflowCmd(texts().workflow), GoToScreenCmd(kRetryStep), ExitSubscreensCmd()});
}

std::pair<Model, tui::Cmd> Model::Update(const tui::Msg& msg) const {
  Model next = *this;
  next.chrome.Apply(msg);
  const auto* key = tui::MsgAs<tui::KeyMsg>(msg);
  if (key == nullptr) return {next, {}};
  switch (next.chrome.HandleKey(*key)) {
    case ChromeKey::Continue:
      return {next, next.onEnter()};
    case ChromeKey::Back:
      // Needs no save, since a change of the help flag was stored when it was made.
      return {next, PrevScreenCmd()};
    case ChromeKey::Exit:
      return {next,
              tui::Sequence({SaveDataCmd(next.chrome.ToggleState()), GoToWarningScreenCmd()})};
    case ChromeKey::Handled:  // the full help flipped
      return {next, SaveDataCmd(next.chrome.ToggleState())};
    case ChromeKey::Unhandled:
      // Two rows: up and down both move to the other one.
      if (key->key == "up") next.cursor.Up();
      if (key->key == "down") next.cursor.Down();
      return {next, {}};
  }
  return {next, {}};
}

std::string Model::View() const { return View(CurrentScreenSize()); }

std::string Model::View(ScreenSize size) const {
  // The first piece is made a std::string because two C strings cannot be joined with +.
  std::string body = std::string(texts().intro) + texts().question + cursor.Rows();
  // Outside the workflow steps: no progress in the title.
  return PrintWithLayout(GetTitle(texts().title, 0, 0, size.width),
                         tui::style::Wrap(body, size.width), chrome.HelpBar(), size);
}

}  // namespace ondra::wizard::screens::installRetry
