#include "wizard/components/kx/workflows/install_workflow.h"

#include "wizard/components/kx/screens/altdns/altdns.h"
#include "wizard/components/kx/screens/compilers/compilers.h"
#include "wizard/components/kx/screens/database/database.h"
#include "wizard/components/kx/screens/databaseReplica/databaseReplica.h"
#include "wizard/components/kx/screens/direct_download/direct_download.h"
#include "wizard/components/kx/screens/installTarrow/installTarrow.h"
#include "wizard/components/kx/screens/installTarrowProgress/installTarrowProgress.h"
#include "wizard/components/kx/screens/phase1/compilerCalulation/compilerCalulation.h"
#include "wizard/components/kx/screens/phase1/compilers/compilers.h"
#include "wizard/components/kx/screens/phase1/disasterRecovery/disasterRecovery.h"
#include "wizard/components/kx/screens/phase1/managingNodes/managingNodes.h"
#include "wizard/components/kx/screens/phase1/summary/summary.h"
#include "wizard/components/kx/screens/phase1/trialLicense/trialLicense.h"
#include "wizard/components/kx/screens/primaryReplica/primaryReplica.h"
#include "wizard/components/kx/screens/primaryServer/primaryServer.h"
#include "wizard/components/kx/screens/progress/progress.h"
#include "wizard/components/kx/screens/sshCredentials/sshCredentials.h"
#include "wizard/components/kx/screens/sshCredentialsToggle/sshCredentialsToggle.h"
#include "wizard/components/kx/screens/sshKeyFilePicker/sshKeyFilePicker.h"
#include "wizard/components/kx/screens/sshUser/sshUser.h"
#include "wizard/components/kx/screens/summary/summary.h"
#include "wizard/components/kx/screens/version/version.h"
#include "wizard/components/kx/workflows/conditions.h"
#include "wizard/components/kx/workflows/workflows.h"

namespace ondra::wizard::workflows {
namespace {

Step Shown(tui::Model screen, Condition condition = {}, bool excluded = false,
           std::string name = {}) {
  Step step;
  step.Screen = std::move(screen);
  step.Condition = std::move(condition);
  step.ExcludedFromStepCount = excluded;
  step.Name = std::move(name);
  return step;
}

}  // namespace

Workflow InstallWorkflow() {
  namespace s = screens;
  namespace p1 = screens::phase1;
  const bool excluded = true;
  Stage planning = MakeStage({
      Shown(p1::trialLicense::NewModel()),
      Shown(p1::managingNodes::NewModel(), NotTrial),
      Shown(p1::disasterRecovery::NewModel(), NotTrial),
      Shown(p1::compilers::NewModel(), NotTrialWithCompilers),
      Shown(p1::compilercalculation::NewModel(), NotTrialCalculatingCompilers),
      Shown(p1::summary::NewModel()),
  });
  Stage hostsAndRun = MakeStage({
      Shown(s::version::NewModel("install", false), {}, false, "version"),
      Shown(s::direct_download::NewModel("install")),
      Shown(s::sshCredentialsToggle::NewModel("install")),
      Shown(s::sshUser::NewModel("install"), SshCredentialsRequired, excluded),
      Shown(s::sshCredentials::NewModel("install"), SshCredentialsRequired, excluded),
      Shown(s::sshKeyFilePicker::NewModel("install"), BrowsingForKey, excluded),
      Shown(s::primaryServer::NewModel()),
      Shown(s::altdns::NewModel()),
      Shown(s::primaryReplica::NewModel(), NotTrialWithReplica),
      Shown(s::database::NewModel(), NotTrialWithDatabase),
      Shown(s::databaseReplica::NewModel(), NotTrialWithDatabaseReplica),
      Shown(s::compilers::NewModel(), NotTrialWithCompilers),
      Shown(s::summary::NewModel("install")),
      Shown(s::installTarrow::NewModel("install"), TarrowNotSupported),
      Shown(s::installTarrowProgress::NewModel("install"), TarrowNotSupported, excluded,
            s::installTarrowProgress::kStepName),
      Shown(s::progress::NewModel()),
  });
  return MakeWorkflow(kInstall, {std::move(planning), std::move(hostsAndRun)});
}

}  // namespace ondra::wizard::workflows
