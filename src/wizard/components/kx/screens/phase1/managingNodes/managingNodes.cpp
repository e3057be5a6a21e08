/*
 * Sets up a three-row choice screen whose answer is stored twice, as the label picked and as a
 * count derived from it. Spec gathers the wording and callbacks, and the constructor hands them to
 * ChoiceModel.
 */
#include "wizard/components/kx/screens/phase1/managingNodes/managingNodes.h"

#include <string_view>

#include "wizard/components/kx/helpScreens/assets.h"
#include "wizard/components/kx/screens/phase1/managingNodes/texts.h"

namespace ondra::wizard::screens::phase1::managingNodes {

namespace {

// A label that is none of the rows stands for no count at all.
std::string CountOf(std::string_view label) {
  // The label is a string_view, so == compares the text, not the pointers.
  if (label == kFewer) return kFewerCount;
  if (label == kUpTo) return kUpToCount;
  if (label == kMore) return kMoreCount;
  return "";
}

ChoiceScreenSpec Spec() {
  ChoiceScreenSpec spec;
  spec.title = kTitle;
  spec.prompt = kPrompt;
  spec.choices = {kFewer, kUpTo, kMore};
  spec.answerKey = "managedNodesOption";
  spec.derivedAnswers = [](const std::string& label) {
    // "Up to 20,000 nodes", for example, gives "19999".
    return DataStore{{"managed_node_count", CountOf(label)}};
  };
  spec.alsoAsked = {"managed_node_count"};
  spec.helpPage = [] { return helpScreens::Asset(kHelpAsset); };
  return spec;
}

}  // namespace

Model::Model() : ChoiceModel(Spec()) {}

Model NewModel() { return Model(); }

}  // namespace ondra::wizard::screens::phase1::managingNodes
