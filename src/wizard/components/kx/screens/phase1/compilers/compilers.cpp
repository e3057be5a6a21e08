#include "wizard/components/kx/screens/phase1/compilers/compilers.h"

#include "tui/widgets/cursor.h"
#include "wizard/common/data_numbers.h"
#include "wizard/common/messages.h"
#include "wizard/components/kx/helpScreens/assets.h"
#include "wizard/components/kx/screens/phase1/compilers/texts.h"

namespace ondra::wizard::screens::phase1::compilers {

namespace {

ChoiceScreenSpec Spec() {
  ChoiceScreenSpec spec;
  spec.title = kTitle;
  spec.prompt = kPrompt;
  spec.choices = {kKnown, kUnsure};
  // The answers are the screen's own (a count and a flag for the second
  // row); the kit only asks for them.
  spec.alsoAsked = {"p1_compiler_count", "compilerCalculation", "managed_node_count"};
  spec.helpPage = [] { return helpScreens::Asset(kHelpAsset); };
  return spec;
}

}  // namespace

Model::Model() : multiChoice(Spec()) {
  // The blink starts with Init's command; Focus's own only asks for it again.
  static_cast<void>(compilerCount.Focus());
}

Model NewModel() { return Model(); }

tui::Cmd Model::Init() { return tui::Batch({multiChoice.Init(), tui::widgets::Blink()}); }

DataStore Model::dataToSave() const {
  DataStore values = multiChoice.chrome.ToggleState();
  values["p1_compiler_count"] = CountForStore(compilerCount.Number());
  values["compilerCalculation"] = !countWanted();
  return values;
}

std::pair<Model, tui::Cmd> Model::Update(const tui::Msg& msg) const {
  Model next = *this;
  const bool helpWasShown = next.multiChoice.chrome.helpDisplayed;
  ChoiceUpdate update = next.multiChoice.Update(msg);

  if (const auto* received = tui::MsgAs<ReceiveDataMsg>(msg)) {
    // A resumed session brings the count back as a double.
    if (auto count = DataWholeNumber(received->Values, "p1_compiler_count")) {
      next.compilerCount.SetNumber(*count);
    }
    if (const bool* unsure = DataAs<bool>(received->Values, "compilerCalculation")) {
      next.multiChoice.cursor.position = *unsure ? 1 : 0;
    }
    return {next, {}};
  }

  tui::Cmd cmd;
  if (const auto* key = tui::MsgAs<tui::KeyMsg>(msg)) {
    switch (update.key) {
      case ChromeKey::Continue:
        if (next.countWanted() && next.compilerCount.Number() < 1) {
          next.validation = true;
          return {next, {}};
        }
        // Saved first: whether the calculation comes next is read from it.
        return {next, tui::Sequence({SaveDataCmd(next.dataToSave()), NextScreenCmd()})};
      case ChromeKey::Back:
        cmd = tui::Sequence({SaveDataCmd(next.dataToSave()), PrevScreenCmd()});
        break;
      case ChromeKey::Exit:
        cmd = tui::Sequence({SaveDataCmd(next.dataToSave()), GoToWarningScreenCmd()});
        break;
      case ChromeKey::Handled:
        if (helpWasShown) return {next, {}};
        // Back on the first row the field shows again, its cursor lit.
        if (key->key == "up" || key->key == "down") cmd = tui::widgets::Blink();
        break;
      case ChromeKey::Unhandled:
        break;
    }
  }
  if (!next.countWanted()) return {next, cmd};
  return {next, tui::Batch({cmd, next.compilerCount.Update(msg)})};
}

std::string Model::View() const { return View(CurrentScreenSize()); }

std::string Model::View(ScreenSize size) const {
  std::string field = "\n";
  if (countWanted()) {
    field += kCountLabel + compilerCount.View() + "\n";
    if (validation) field += ErrorStyle(kCountError) + "\n";
  }
  return multiChoice.View(field, size);
}

}  // namespace ondra::wizard::screens::phase1::compilers
