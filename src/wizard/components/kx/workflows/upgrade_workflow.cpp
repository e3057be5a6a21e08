/*
 * Lays out the upgrade road as a single stage of seventeen steps, each pairing a new screen with
 * its condition, count flag, jump name and answer keys. The main model walks the list in order and
 * tests a condition only when it reaches the step, so a step's place decides which saved answers
 * its condition can see. Discovery therefore comes before the conversion steps and the
 * current-installation step. The answer keys feed AnswersOnRoad, which drops what skipped steps
 * saved before a run or a review asks for it.
 */
#include "wizard/components/kx/workflows/upgrade_workflow.h"

#include "wizard/components/kx/screens/direct_download/direct_download.h"
#include "wizard/components/kx/screens/installTarrow/installTarrow.h"
#include "wizard/components/kx/screens/installTarrowProgress/installTarrowProgress.h"
#include "wizard/components/kx/screens/sshCredentials/sshCredentials.h"
#include "wizard/components/kx/screens/sshCredentialsToggle/sshCredentialsToggle.h"
#include "wizard/components/kx/screens/sshKeyFilePicker/sshKeyFilePicker.h"
#include "wizard/components/kx/screens/sshUser/sshUser.h"
#include "wizard/components/kx/screens/summary/summary.h"
#include "wizard/components/kx/screens/upgrade/confirmConvert/confirmConvert.h"
#include "wizard/components/kx/screens/upgrade/continueUpgrade/continueUpgrade.h"
#include "wizard/components/kx/screens/upgrade/conversionRequired/conversionRequired.h"
#include "wizard/components/kx/screens/upgrade/convertProgress/convertProgress.h"
#include "wizard/components/kx/screens/upgrade/currentInstall/currentInstall.h"
#include "wizard/components/kx/screens/upgrade/fetchInstallDetails/fetchInstallDetails.h"
#include "wizard/components/kx/screens/upgrade/primaryServer/texts.h"
#include "wizard/components/kx/screens/upgrade/upgradeProgress/upgradeProgress.h"
#include "wizard/components/kx/screens/version/version.h"
#include "wizard/components/kx/workflows/conditions.h"
#include "wizard/components/kx/workflows/workflows.h"

namespace ondra::wizard::workflows {

// Nine of the steps are counted and eight are excluded, so TotalSteps is 9. Discovery is step 4
// and the conversion screens after it also show 4. The current-installation step is 5,
// continueUpgrade shares that 5, and the version step is 6 on either branch.
Workflow UpgradeWorkflow() {
  namespace s = screens;
  namespace u = screens::upgrade;
  // The screens taken from the screens namespace get this mode, while those of the upgrade
  // namespace take none.
  const char* mode = "upgrade";
  // Keys listed here must match what the screens save: a key that no step lists is never dropped.
  // The credentials step and the key-file picker both list sshKeyPath and sshCredType, so these
  // stay when only one of the two is shown. A named step can be reached by a jump, which shows it
  // without testing its condition.
  Stage only = MakeStage({
      MakeStep(HostNameScreen(u::primaryServer::kTexts),
               {.answers = {u::primaryServer::kTexts.answerKey}}),
      MakeStep(s::sshCredentialsToggle::NewModel(mode), {.answers = {"sshCredentialsRequired"}}),
      MakeStep(s::sshUser::NewModel(mode),
               {.condition = SshCredentialsRequired, .excluded = true, .answers = {"sshUser"}}),
      MakeStep(s::sshCredentials::NewModel(mode),
               {.condition = SshCredentialsRequired,
                .excluded = true,
                .name = kSshCredentialsStep,
                .answers = {"sshCredType", "sshPassword", "sshKeyPath"}}),
      // The browse row offered on the credentials screen leads here as on
      // the installation road: without it the discovery would start with
      // neither the key nor a password.
      MakeStep(s::sshKeyFilePicker::NewModel(mode),
               {.condition = BrowsingForKey,
                .excluded = true,
                .answers = {"sshKeyPath", "sshCredType", "currentPath"}}),
      MakeStep(s::installTarrow::NewModel(mode), {.condition = TarrowNotSupported}),
      MakeStep(s::installTarrowProgress::NewModel(mode),
               {.condition = TarrowNotSupported,
                .excluded = true,
                .name = s::installTarrowProgress::kStepName}),
      // What it finds answers for the rest of the road.
      MakeStep(u::fetchInstallDetails::NewModel(),
               {.answers = {"installation_details", "current_version", "primary_host",
                            "replica_host", "compiler_hosts", "primary_postgresql_host",
                            "replica_postgresql_host", "convert_required"},
                .onRoadAnswers = true}),
      MakeStep(
          u::conversionRequired::NewModel(),
          {.condition = ConversionRequired, .excluded = true, .name = kConversionRequiredStep}),
      MakeStep(u::confirmConvert::NewModel(), {.condition = ConversionRequired, .excluded = true}),
      MakeStep(u::convertProgress::NewModel(),
               {.condition = ConversionRequired, .excluded = true, .onRoadAnswers = true}),
      MakeStep(u::currentInstall::NewModel(), {.condition = NoConversionRequired}),
      MakeStep(u::continueUpgrade::NewModel(), {.condition = ConversionRequired, .excluded = true}),
      MakeStep(s::version::NewModel(mode, false),
               {.name = kVersionStep, .answers = {"upgrade_version"}}),
      MakeStep(s::direct_download::NewModel(mode), {.answers = {"download_mode"}}),
      MakeStep(s::summary::NewModel(mode), {.onRoadAnswers = true}),
      MakeStep(u::upgradeProgress::NewModel(), {.onRoadAnswers = true}),
  });
  // MakeWorkflow only counts the steps; their numbers are written by NumberSteps when the user
  // selects the workflow.
  return MakeWorkflow(kUpgrade, {std::move(only)});
}

}  // namespace ondra::wizard::workflows
