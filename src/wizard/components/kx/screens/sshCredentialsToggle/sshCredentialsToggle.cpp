/*
 * Asks whether the remote servers need SSH authentication and keeps the answer as a boolean. Init
 * requests the stored values; when they arrive, Update puts the cursor on the matching row and
 * then hands the same message to the wrapped choice screen. Continue, Back and Exit each save the
 * answer before moving, so it is kept whichever way the user leaves.
 */
#include "wizard/components/kx/screens/sshCredentialsToggle/sshCredentialsToggle.h"

#include <fmt/format.h>

#include "tui/widgets/cursor.h"
#include "wizard/common/messages.h"
#include "wizard/components/kx/screens/sshCredentialsToggle/texts.h"
#include "wizard/components/kx/toggleControls/keyBindings.h"

namespace ondra::wizard::screens::sshCredentialsToggle {

namespace {

ChoiceScreenSpec Spec(const std::string& mode, const std::string& headerPath) {
  ChoiceScreenSpec spec;
  spec.title = headerPath + kTitle;
  spec.prompt = fmt::format(kIntro, mode) + kQuestion;
  spec.choices = {kYes, kNo};
  spec.hideHelp = true;
  // No answerKey: the answer is stored as a boolean, not as the row's label.
  return spec;
}

}  // namespace

// Members are initialised in declaration order, screen before headerPath, so the header word is
// worked out from mode again instead of read from the member.
Model::Model(const std::string& mode)
    : screen(Spec(mode, toggleControls::HeaderWord(mode))),
      path(mode),
      headerPath(toggleControls::HeaderWord(mode)) {}

Model NewModel(const std::string& mode) { return Model(mode); }

tui::Cmd Model::Init() {
  std::vector<std::string> keys = ChromeDataKeys();
  keys.emplace_back(kRequiredKey);
  return tui::Batch({GetDataCmd(std::move(keys)), tui::widgets::Blink()});
}

DataStore Model::dataToSave() const {
  DataStore values = screen.DataToSave();
  values[kRequiredKey] = screen.cursor.Selected() == kYes;
  return values;
}

std::pair<Model, tui::Cmd> Model::Update(const tui::Msg& msg) const {
  Model next = *this;
  if (const auto* received = tui::MsgAs<ReceiveDataMsg>(msg)) {
    // Without a stored boolean the cursor stays where it is, so a missing answer is not taken for
    // a No.
    if (const bool* required = DataAs<bool>(received->Values, kRequiredKey)) {
      next.screen.cursor.Select(*required ? kYes : kNo);
    }
  }
  ChoiceUpdate update = next.screen.Update(msg);
  // The kit's save carries no answer here; the boolean goes with the move.
  switch (update.key) {
    case ChromeKey::Continue:
      // The save comes first in the sequence so that the next screen can already read the answer.
      return {next, tui::Sequence({SaveDataCmd(next.dataToSave()), NextScreenCmd()})};
    case ChromeKey::Back:
      return {next, tui::Sequence({SaveDataCmd(next.dataToSave()), PrevScreenCmd()})};
    case ChromeKey::Exit:
      return {next, tui::Sequence({SaveDataCmd(next.dataToSave()), GoToWarningScreenCmd()})};
    case ChromeKey::Handled:
    case ChromeKey::Unhandled:
      break;
  }
  // Only here is the choice screen's own command passed on; the three moves above replace it.
  return {next, update.cmd};
}

std::string Model::View() const { return View(CurrentScreenSize()); }

// The body is not word-wrapped: its longest line fits in 80 columns.
std::string Model::View(ScreenSize size) const {
  const ChoiceScreenSpec& spec = screen.Spec();
  std::string title =
      GetTitle(spec.title, screen.chrome.StepNumber, screen.chrome.TotalSteps, size.width);
  return PrintWithLayout(title, spec.prompt + screen.cursor.Rows(), screen.chrome.HelpBar(), size);
}

}  // namespace ondra::wizard::screens::sshCredentialsToggle
