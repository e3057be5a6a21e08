#pragma once

// The upgrade workflow "kxUpgrade", one stage: the primary server, SSH
// access (with the key-file picker, as on the installation road), the tool's installation when it
// is missing, discovery of what is installed, the conversion road or the current installation, then
// release, download mode, review and the run.

#include "wizard/common/objects.h"

namespace ondra::wizard::workflows {

// Step names the upgrade's screens jump to.
inline constexpr const char* kSshCredentialsStep = "sshcredentials";
inline constexpr const char* kConversionRequiredStep = "conversionRequired";
inline constexpr const char* kVersionStep = "version";

// UpgradeWorkflow builds the workflow with a fresh screen for every step.
Workflow UpgradeWorkflow();

}  // namespace ondra::wizard::workflows
