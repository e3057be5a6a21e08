/*
 * Asks for the database replica's host name by giving TextFieldModel a host-name spec with this
 * screen's own texts and key.
 */
#include "wizard/components/kx/screens/databaseReplica/databaseReplica.h"

#include "wizard/components/kx/helpScreens/assets.h"
#include "wizard/components/kx/screens/databaseReplica/texts.h"

namespace ondra::wizard::screens::databaseReplica {

namespace {

// The lambda delays loading the help page until it is called.
TextFieldSpec Spec() {
  return HostNameField(kTitle, kPrompt, kPlaceholder, kHostKey,
                       [] { return helpScreens::Asset(kHelpAsset); });
}

}  // namespace

Model::Model() : TextFieldModel(Spec()) {}

Model NewModel() { return Model(); }

}  // namespace ondra::wizard::screens::databaseReplica
