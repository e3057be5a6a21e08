/*
 * Sets up the upgrade's host-name question: it fills in a text field description and hands it to
 * the shared text field model.
 */
#include "wizard/components/kx/screens/upgrade/primaryServer/primaryServer.h"

#include "wizard/components/kx/helpScreens/assets.h"
#include "wizard/components/kx/screens/upgrade/primaryServer/texts.h"

namespace ondra::wizard::screens::upgrade::primaryServer {

namespace {

TextFieldSpec Spec() {
  // The help page comes through a callback, so it is looked up only when that is called.
  TextFieldSpec spec = HostNameField(kTitle, kPrompt, kPlaceholder, kHostKey,
                                     [] { return helpScreens::Asset(kHelpAsset); });
  spec.wrapBody = false;
  spec.lineAfterError = true;
  return spec;
}

}  // namespace

Model::Model() : TextFieldModel(Spec()) {}

Model NewModel() { return Model(); }

}  // namespace ondra::wizard::screens::upgrade::primaryServer
