#include "wizard/components/kx/screens/phase1/disasterRecovery/disasterRecovery.h"

#include "wizard/components/kx/helpScreens/assets.h"
#include "wizard/components/kx/screens/phase1/disasterRecovery/texts.h"

namespace ondra::wizard::screens::phase1::disasterRecovery {

namespace {

ChoiceScreenSpec Spec() {
  ChoiceScreenSpec spec;
  spec.title = kTitle;
  spec.prompt = kPrompt;
  spec.choices = {kYes, kNo};
  spec.firstRowFlagKey = "disaster_recovery_enabled";
  spec.helpPage = [] { return helpScreens::Asset(kHelpAsset); };
  return spec;
}

}  // namespace

Model::Model() : screen(Spec()) {}

Model NewModel() { return Model(); }

tui::Cmd Model::Init() { return screen.Init(); }

std::pair<Model, tui::Cmd> Model::Update(const tui::Msg& msg) const {
  Model next = *this;
  tui::Cmd cmd = next.screen.Update(msg).cmd;
  return {next, cmd};
}

std::string Model::View() const { return screen.View(); }

std::string Model::View(ScreenSize size) const { return screen.View({}, size); }

DataStore Model::dataToSave() const { return screen.DataToSave(); }

}  // namespace ondra::wizard::screens::phase1::disasterRecovery
