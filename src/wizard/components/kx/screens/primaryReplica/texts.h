#pragma once

// The primary server replica: its fully qualified host name, saved as
// "replica_host". Shown with disaster recovery.
// The screen is the kit's host-name screen made with these.

#include "wizard/utils/textFieldScreen.h"

namespace ondra::wizard::screens::primaryReplica {

inline constexpr HostNameTexts kTexts = {
    .title = "Install - Primary server replica",
    .prompt = "Enter the hostname for your primary server replica:\n",
    .placeholder = "kx-replica.example.com",
    .helpAsset = "primaryReplica.md",
    .answerKey = "replica_host",
};

}  // namespace ondra::wizard::screens::primaryReplica
