#include "wizard/components/kx/screens/databaseReplica/databaseReplica.h"

#include "wizard/components/kx/helpScreens/assets.h"
#include "wizard/components/kx/screens/databaseReplica/texts.h"
#include "wizard/utils/validators.h"

namespace ondra::wizard::screens::databaseReplica {

namespace {

TextFieldSpec Spec() {
  TextFieldSpec spec;
  spec.title = kTitle;
  spec.prompt = kPrompt;
  spec.placeholder = kPlaceholder;
  spec.answerKey = kHostKey;
  spec.check = IsValidFQDN;
  spec.errorText = kInvalid;
  spec.helpPage = [] { return helpScreens::Asset(kHelpAsset); };
  return spec;
}

}  // namespace

Model::Model() : TextFieldModel(Spec()) {}

Model NewModel() { return Model(); }

}  // namespace ondra::wizard::screens::databaseReplica
