/*
 * Assembles the install workflow as two stages, planning first and then hosts and execution. Each
 * step pairs a screen with options: the condition under which it applies and the data store keys
 * of its answers. Steps are linked only through those keys, since a condition reads what an
 * earlier step has answered. A step that supplies an answer therefore has to stand before the
 * steps whose conditions depend on it, and a renamed key has to change in conditions.cpp as well.
 */
#include "wizard/components/kx/workflows/install_workflow.h"

#include "wizard/components/kx/screens/altdns/texts.h"
#include "wizard/components/kx/screens/compilers/compilers.h"
#include "wizard/components/kx/screens/database/texts.h"
#include "wizard/components/kx/screens/databaseReplica/texts.h"
#include "wizard/components/kx/screens/direct_download/direct_download.h"
#include "wizard/components/kx/screens/installTarrow/installTarrow.h"
#include "wizard/components/kx/screens/installTarrowProgress/installTarrowProgress.h"
#include "wizard/components/kx/screens/phase1/compilerCalulation/compilerCalulation.h"
#include "wizard/components/kx/screens/phase1/compilers/compilers.h"
#include "wizard/components/kx/screens/phase1/disasterRecovery/disasterRecovery.h"
#include "wizard/components/kx/screens/phase1/managingNodes/managingNodes.h"
#include "wizard/components/kx/screens/phase1/summary/summary.h"
#include "wizard/components/kx/screens/phase1/trialLicense/trialLicense.h"
#include "wizard/components/kx/screens/primaryReplica/texts.h"
#include "wizard/components/kx/screens/primaryServer/texts.h"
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

// Conditions are handed over as functions, not as results, so they can be judged against answers
// that do not exist yet. Listing them here calls none of them, which matters for
// TarrowNotSupported because each call starts a process.
Workflow InstallWorkflow() {
  namespace s = screens;
  namespace p1 = screens::phase1;
  // "sshPassword" is the key that SaveSession replaces with its encrypted form, and "sshCredType"
  // is the one BrowsingForKey compares, so the spelling has to match in all these places.
  const std::vector<std::string> sshAnswers = {"sshCredType", "sshPassword", "sshKeyPath"};
  // The licence step comes first because "is_trial" governs the four steps after it: when it is
  // true their conditions all fail, leaving only the licence and summary screens. Otherwise a
  // count of 2500 nodes meets the compiler condition, whose limit is 2000, and the calculation
  // step further needs "compilerCalculation" to be true.
  Stage planning = MakeStage({
      MakeStep(p1::trialLicense::NewModel(), {.answers = {"is_trial", "managed_node_count"}}),
      MakeStep(p1::managingNodes::NewModel(),
               {.condition = NotTrial, .answers = {"managedNodesOption", "managed_node_count"}}),
      MakeStep(p1::disasterRecovery::NewModel(),
               {.condition = NotTrial, .answers = {"disaster_recovery_enabled"}}),
      MakeStep(p1::compilers::NewModel(),
               {.condition = NotTrialWithCompilers,
                .answers = {"p1_compiler_count", "compilerCalculation"}}),
      MakeStep(p1::compilercalculation::NewModel(), {.condition = NotTrialCalculatingCompilers,
                                                     .answers = {"p1_suggested_compiler_count"}}),
      MakeStep(p1::summary::NewModel()),
  });
  // The SSH toggle precedes the user and credential steps that test its answer, and the
  // credentials step precedes the key picker, which also needs "sshCredType" to be the browse
  // choice. Without a trial, 2500 nodes bring in the compiler hosts but not the database, whose
  // limit is 20000. The two tarrow steps share a condition that asks the installed tool and not
  // the store, so its result can change once another version is installed.
  Stage hostsAndRun = MakeStage({
      MakeStep(s::version::NewModel("install", false), {.name = "version", .answers = {"version"}}),
      MakeStep(s::direct_download::NewModel("install"), {.answers = {"download_mode"}}),
      MakeStep(s::sshCredentialsToggle::NewModel("install"),
               {.answers = {"sshCredentialsRequired"}}),
      MakeStep(s::sshUser::NewModel("install"),
               {.condition = SshCredentialsRequired, .excluded = true, .answers = {"sshUser"}}),
      MakeStep(s::sshCredentials::NewModel("install"),
               {.condition = SshCredentialsRequired, .excluded = true, .answers = sshAnswers}),
      MakeStep(s::sshKeyFilePicker::NewModel("install"),
               {.condition = BrowsingForKey,
                .excluded = true,
                .answers = {"sshKeyPath", "sshCredType", "currentPath"}}),
      MakeStep(HostNameScreen(s::primaryServer::kTexts),
               {.answers = {s::primaryServer::kTexts.answerKey}}),
      MakeStep(HostListStep(s::altdns::Spec()), {.answers = {"dns_alt_names"}}),
      MakeStep(
          HostNameScreen(s::primaryReplica::kTexts),
          {.condition = NotTrialWithReplica, .answers = {s::primaryReplica::kTexts.answerKey}}),
      MakeStep(HostNameScreen(s::database::kTexts),
               {.condition = NotTrialWithDatabase, .answers = {s::database::kTexts.answerKey}}),
      MakeStep(HostNameScreen(s::databaseReplica::kTexts),
               {.condition = NotTrialWithDatabaseReplica,
                .answers = {s::databaseReplica::kTexts.answerKey}}),
      MakeStep(HostListStep(s::compilers::Spec()),
               {.condition = NotTrialWithCompilers, .answers = {"compiler_hosts"}}),
      MakeStep(s::summary::NewModel("install"), {.onRoadAnswers = true}),
      MakeStep(s::installTarrow::NewModel("install"), {.condition = TarrowNotSupported}),
      MakeStep(s::installTarrowProgress::NewModel("install"),
               {.condition = TarrowNotSupported,
                .excluded = true,
                .name = s::installTarrowProgress::kStepName}),
      MakeStep(s::progress::NewModel(), {.onRoadAnswers = true}),
  });
  // Planning has to stay first: the host steps test the trial, node count and disaster recovery
  // answers given there. Both locals are moved from and must not be used afterwards.
  return MakeWorkflow(kInstall, {std::move(planning), std::move(hostsAndRun)});
}

}  // namespace ondra::wizard::workflows
