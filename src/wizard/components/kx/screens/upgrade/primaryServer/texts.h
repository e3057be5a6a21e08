#pragma once

// The first question of an upgrade: the primary server of the installation
// to upgrade, its fully qualified host name saved as "primary_host".
// "ctrl+b" and "ctrl+e" save it unchecked. The body keeps its lines as they
// are (a long name scrolls sideways in its field).
// The screen is the kit's host-name screen made with these.

#include "wizard/utils/textFieldScreen.h"

namespace ondra::wizard::screens::upgrade::primaryServer {

inline constexpr HostNameTexts kTexts = {
    .title = "Upgrade - Primary server",
    .prompt = "Enter the hostname of your primary server:\n",
    .placeholder = "kx-primary.example.com",
    .helpAsset = "primaryUpgrade.md",
    .answerKey = "primary_host",
    .wrapBody = false,
    .lineAfterError = true,
};

}  // namespace ondra::wizard::screens::upgrade::primaryServer
