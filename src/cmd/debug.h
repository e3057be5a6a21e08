#pragma once

#include "cmd/command.h"

namespace ondra::cmd {

// toggleDebug sets logging up for the command about to run: without --debug
// bare messages at info level; with it, debug level, and for the wizard a log
// file so the terminal stays free for its screens.
void toggleDebug(Command& command);

}  // namespace ondra::cmd
