/*
 * Sets up a host-name entry screen: Spec hands the wording, the storage key and the help page to
 * HostNameField, and the constructor passes the result to TextFieldModel.
 */
#include "wizard/components/kx/screens/primaryReplica/primaryReplica.h"

#include "wizard/components/kx/helpScreens/assets.h"
#include "wizard/components/kx/screens/primaryReplica/texts.h"

namespace ondra::wizard::screens::primaryReplica {

namespace {

TextFieldSpec Spec() {
  return HostNameField(kTitle, kPrompt, kPlaceholder, kHostKey,
                       [] { return helpScreens::Asset(kHelpAsset); });
}

}  // namespace

Model::Model() : TextFieldModel(Spec()) {}

Model NewModel() { return Model(); }

}  // namespace ondra::wizard::screens::primaryReplica
