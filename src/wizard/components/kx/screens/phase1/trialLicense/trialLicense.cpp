/*
 * Sets up a two-row choice screen that stores a trial flag and a node count from the same answer.
 */
#include "wizard/components/kx/screens/phase1/trialLicense/trialLicense.h"

#include "wizard/components/kx/helpScreens/assets.h"
#include "wizard/components/kx/screens/phase1/trialLicense/texts.h"

namespace ondra::wizard::screens::phase1::trialLicense {

namespace {

ChoiceScreenSpec Spec() {
  ChoiceScreenSpec spec;
  spec.title = kTitle;
  spec.prompt = kPrompt;
  // The trial row has to stay first: "is_trial" is tied to the first row, while the count below
  // goes by the label.
  spec.choices = {kTrial, kLicensed};
  spec.firstRowFlagKey = "is_trial";
  spec.derivedAnswers = [](const std::string& label) {
    return DataStore{{"managed_node_count", std::string(label == kTrial ? kTrialNodeCount : "")}};
  };
  spec.helpPage = [] { return helpScreens::Asset(kHelpAsset); };
  spec.keepHelpWidth = true;
  return spec;
}

}  // namespace

Model::Model() : ChoiceModel(Spec()) {}

Model NewModel() { return Model(); }

}  // namespace ondra::wizard::screens::phase1::trialLicense
