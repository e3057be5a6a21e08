#include "wizard/components/kx/screens/upgrade/primaryServer/primaryServer.h"

#include "wizard/components/kx/helpScreens/assets.h"
#include "wizard/components/kx/screens/upgrade/primaryServer/texts.h"

namespace ondra::wizard::screens::upgrade::primaryServer {

namespace {

TextFieldSpec Spec() {
  TextFieldSpec spec = HostNameField(kTitle, kPrompt, kPlaceholder, kHostKey,
                                     [] { return helpScreens::Asset(kHelpAsset); });
  // The error line, when there is one, ends the body with its own line break.
  spec.errorText += "\n";
  spec.wrapBody = false;
  return spec;
}

}  // namespace

Model::Model() : TextFieldModel(Spec()) {}

Model NewModel() { return Model(); }

}  // namespace ondra::wizard::screens::upgrade::primaryServer
