#pragma once

// The primary server: its fully qualified host name, saved as "primary_host".
// Unlike the other host screens it saves nothing on "ctrl+e", and keeps its
// lines as they are (a long name scrolls sideways in its field).
// The screen is the kit's host-name screen made with these.

#include "wizard/utils/textFieldScreen.h"

namespace ondra::wizard::screens::primaryServer {

inline constexpr HostNameTexts kTexts = {
    .title = "Install - Primary server",
    .prompt = "Enter the hostname for your primary server:\n",
    .placeholder = "kx-primary.example.com",
    .helpAsset = "primary.md",
    .answerKey = "primary_host",
    .saveOnExit = false,
    .wrapBody = false,
    .lineAfterError = true,
};

}  // namespace ondra::wizard::screens::primaryServer
