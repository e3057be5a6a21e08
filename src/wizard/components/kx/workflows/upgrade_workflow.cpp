#include "wizard/components/kx/workflows/upgrade_workflow.h"

#include "wizard/components/kx/screens/direct_download/direct_download.h"
#include "wizard/components/kx/screens/installTarrow/installTarrow.h"
#include "wizard/components/kx/screens/installTarrowProgress/installTarrowProgress.h"
#include "wizard/components/kx/screens/sshCredentials/sshCredentials.h"
#include "wizard/components/kx/screens/sshCredentialsToggle/sshCredentialsToggle.h"
#include "wizard/components/kx/screens/sshUser/sshUser.h"
#include "wizard/components/kx/screens/summary/summary.h"
#include "wizard/components/kx/screens/upgrade/confirmConvert/confirmConvert.h"
#include "wizard/components/kx/screens/upgrade/continueUpgrade/continueUpgrade.h"
#include "wizard/components/kx/screens/upgrade/conversionRequired/conversionRequired.h"
#include "wizard/components/kx/screens/upgrade/convertProgress/convertProgress.h"
#include "wizard/components/kx/screens/upgrade/currentInstall/currentInstall.h"
#include "wizard/components/kx/screens/upgrade/fetchInstallDetails/fetchInstallDetails.h"
#include "wizard/components/kx/screens/upgrade/primaryServer/primaryServer.h"
#include "wizard/components/kx/screens/upgrade/upgradeProgress/upgradeProgress.h"
#include "wizard/components/kx/screens/version/version.h"
#include "wizard/components/kx/workflows/conditions.h"
#include "wizard/components/kx/workflows/workflows.h"

namespace ondra::wizard::workflows {

Workflow UpgradeWorkflow() {
  namespace s = screens;
  namespace u = screens::upgrade;
  const bool excluded = true;
  const char* mode = "upgrade";
  Stage only = MakeStage({
      MakeStep(u::primaryServer::NewModel()),
      MakeStep(s::sshCredentialsToggle::NewModel(mode)),
      MakeStep(s::sshUser::NewModel(mode), SshCredentialsRequired, excluded),
      MakeStep(s::sshCredentials::NewModel(mode), SshCredentialsRequired, excluded,
               kSshCredentialsStep),
      MakeStep(s::installTarrow::NewModel(mode), TarrowNotSupported),
      MakeStep(s::installTarrowProgress::NewModel(mode), TarrowNotSupported, excluded,
               s::installTarrowProgress::kStepName),
      MakeStep(u::fetchInstallDetails::NewModel()),
      MakeStep(u::conversionRequired::NewModel(), ConversionRequired, excluded,
               kConversionRequiredStep),
      MakeStep(u::confirmConvert::NewModel(), ConversionRequired, excluded),
      MakeStep(u::convertProgress::NewModel(), ConversionRequired, excluded),
      MakeStep(u::currentInstall::NewModel(), NoConversionRequired),
      MakeStep(u::continueUpgrade::NewModel(), ConversionRequired, excluded),
      MakeStep(s::version::NewModel(mode, false), {}, false, kVersionStep),
      MakeStep(s::direct_download::NewModel(mode)),
      MakeStep(s::summary::NewModel(mode)),
      MakeStep(u::upgradeProgress::NewModel()),
  });
  return MakeWorkflow(kUpgrade, {std::move(only)});
}

}  // namespace ondra::wizard::workflows
