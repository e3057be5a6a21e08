/*
 * Sets up the shared failure page for a failed tool installation, giving it texts, a title lead
 * and a retry action. Retrying goes to the progress step by its name, so this screen holds no
 * state of the new attempt.
 */
#include "wizard/components/kx/screens/installTarrowFailed/installTarrowFailed.h"

#include "wizard/common/messages.h"
#include "wizard/components/kx/screens/installTarrowFailed/texts.h"
#include "wizard/components/kx/screens/installTarrowProgress/installTarrowProgress.h"
#include "wizard/components/kx/toggleControls/keyBindings.h"

namespace ondra::wizard::screens::installTarrowFailed {

namespace {

// The progress step shown again is a new screen: a new download, then the
// installation, as the first time.
tui::Cmd Retry(const ScreenChrome&) { return GoToScreenCmd(installTarrowProgress::kStepName); }

}  // namespace

// path is only read, once for the title lead and once for headerPath, so both show the same word,
// such as "Install" for "install".
Model::Model(const std::vector<std::string>& lines, std::string logPath, const std::string& path,
             ScreenSize size)
    : FailureModel({.texts = kTexts,
                    .titleLead = toggleControls::HeaderWord(path),
                    .retry = Retry,
                    .saveToggleOnExit = true},
                   lines, std::move(logPath), "", "", size),
      headerPath(toggleControls::HeaderWord(path)) {}

// Takes the screen size at the moment of creation, while the constructor accepts any size.
Model NewModel(const std::vector<std::string>& lines, std::string logPath,
               const std::string& path) {
  return Model(lines, std::move(logPath), path, CurrentScreenSize());
}

}  // namespace ondra::wizard::screens::installTarrowFailed
