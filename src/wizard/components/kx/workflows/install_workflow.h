#pragma once

// The installation workflow "kxInstall": the planning stage (goal, nodes,
// disaster recovery, compilers, planning summary), then release, download
// mode, SSH access, hosts, review and the run.

#include "wizard/common/objects.h"

namespace ondra::wizard::workflows {

// InstallWorkflow builds the workflow with a fresh screen for every step.
Workflow InstallWorkflow();

}  // namespace ondra::wizard::workflows
