#include "wizard/wizard.h"

namespace ondra::wizard {

Result<> Wizard(const std::string& /*version*/, const std::string& /*logFileName*/) {
  // The screens are not part of this build yet.
  return Fail("wizard failed to start up: the interactive wizard is not available in this build");
}

}  // namespace ondra::wizard
