/*
 * Sets up a yes/no question purely as a spec; ChoiceModel supplies the behaviour.
 */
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
  // Tied to row order: the flag stands for the first row, so kYes must stay ahead of kNo or the
  // saved answer would be reversed.
  spec.firstRowFlagKey = "disaster_recovery_enabled";
  spec.helpPage = [] { return helpScreens::Asset(kHelpAsset); };
  return spec;
}

}  // namespace

Model::Model() : ChoiceModel(Spec()) {}

Model NewModel() { return Model(); }

}  // namespace ondra::wizard::screens::phase1::disasterRecovery
