#include "wizard/components/kx/screens/primaryServer/primaryServer.h"

#include "wizard/components/kx/helpScreens/assets.h"
#include "wizard/components/kx/screens/primaryServer/texts.h"

namespace ondra::wizard::screens::primaryServer {

namespace {

TextFieldSpec Spec() {
  TextFieldSpec spec = HostNameField(kTitle, kPrompt, kPlaceholder, kHostKey,
                                     [] { return helpScreens::Asset(kHelpAsset); });
  // Unlike the others, it stores nothing on "ctrl+e", is not word-wrapped and
  // always ends with a line break.
  spec.saveOnExit = false;
  spec.wrapBody = false;
  spec.lineAfterError = true;
  return spec;
}

}  // namespace

Model::Model() : TextFieldModel(Spec()) {}

Model NewModel() { return Model(); }

}  // namespace ondra::wizard::screens::primaryServer
