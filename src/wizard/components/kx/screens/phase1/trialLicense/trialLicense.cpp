#include "wizard/components/kx/screens/phase1/trialLicense/trialLicense.h"

#include "wizard/components/kx/helpScreens/assets.h"
#include "wizard/components/kx/screens/phase1/trialLicense/texts.h"

namespace ondra::wizard::screens::phase1::trialLicense {

namespace {

ChoiceScreenSpec Spec() {
  ChoiceScreenSpec spec;
  spec.title = kTitle;
  spec.prompt = kPrompt;
  spec.choices = {kTrial, kLicensed};
  spec.firstRowFlagKey = "is_trial";
  spec.derivedAnswers = [](const std::string& label) {
    return DataStore{{"managed_node_count", std::string(label == kTrial ? kTrialNodeCount : "")}};
  };
  spec.helpPage = [] { return helpScreens::Asset(kHelpAsset); };
  return spec;
}

}  // namespace

Model::Model() : screen(Spec()) {}

Model NewModel() { return Model(); }

tui::Cmd Model::Init() { return screen.Init(); }

std::pair<Model, tui::Cmd> Model::Update(const tui::Msg& msg) const {
  // The help bar keeps the width it was built with.
  if (tui::MsgAs<tui::WindowSizeMsg>(msg)) return {*this, {}};
  Model next = *this;
  tui::Cmd cmd = next.screen.Update(msg).cmd;
  return {next, cmd};
}

std::string Model::View() const { return screen.View(); }

std::string Model::View(ScreenSize size) const { return screen.View({}, size); }

DataStore Model::dataToSave() const { return screen.DataToSave(); }

}  // namespace ondra::wizard::screens::phase1::trialLicense
