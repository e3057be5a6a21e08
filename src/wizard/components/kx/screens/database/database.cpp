/*
 * Supplies the texts, answer key and help page of the database host question; TextFieldModel
 * provides the behavior.
 */
#include "wizard/components/kx/screens/database/database.h"

#include "wizard/components/kx/helpScreens/assets.h"
#include "wizard/components/kx/screens/database/texts.h"

namespace ondra::wizard::screens::database {

namespace {

// The help page is loaded only when the lambda is called.
TextFieldSpec Spec() {
  return HostNameField(kTitle, kPrompt, kPlaceholder, kHostKey,
                       [] { return helpScreens::Asset(kHelpAsset); });
}

}  // namespace

Model::Model() : TextFieldModel(Spec()) {}

Model NewModel() { return Model(); }

}  // namespace ondra::wizard::screens::database
