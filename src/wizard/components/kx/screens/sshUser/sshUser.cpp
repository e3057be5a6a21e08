/*
 * Sets up the shared text field screen to ask for the SSH user name; the base class does the work,
 * and this code supplies only the wording, the store key and the check.
 */
#include "wizard/components/kx/screens/sshUser/sshUser.h"

#include "wizard/components/kx/screens/sshUser/texts.h"
#include "wizard/components/kx/toggleControls/keyBindings.h"
#include "wizard/utils/validators.h"

namespace ondra::wizard::screens::sshUser {

namespace {

TextFieldSpec Spec(const std::string& headerPath) {
  TextFieldSpec spec;
  spec.title = headerPath + kTitle;
  spec.prompt = kPrompt;
  spec.placeholder = kPlaceholder;
  spec.answerKey = kUserKey;
  spec.check = IsValidUsername;
  spec.errorText = kInvalid;
  spec.emptyErrorText = kMissing;
  // Once wrong, the field says at every edit whether it is right now.
  spec.recheckWhileTyping = true;
  spec.hideHelp = true;
  return spec;
}

}  // namespace

// The base is built before any member, so its title must come from mode, not from headerPath.
Model::Model(const std::string& mode)
    : TextFieldModel(Spec(toggleControls::HeaderWord(mode))),
      path(mode),
      headerPath(toggleControls::HeaderWord(mode)) {}

Model NewModel(const std::string& mode) { return Model(mode); }

}  // namespace ondra::wizard::screens::sshUser
