#pragma once

// Screens of the wizard's installation road that tests and benchmarks walk
// alike.

#include <string>
#include <vector>

#include "e2e/walk.h"

namespace ondra::e2e::roads {

// The welcome screen, leaving it for the installation workflow.
Visit WelcomeInstall();
// The primary-server screen, typing host and confirming it.
Visit Primary(const std::string& host);
// The alternative-names screen, going on without any.
Visit NoAltNames();
// The review screen showing marker, starting the run.
Visit Review(const std::string& marker);
// The success screen.
Visit Success();

// From the welcome screen to the review of a try-out installation of
// kx.example.com (direct download, no SSH credentials), starting the run.
std::vector<Visit> TrialRoad();

}  // namespace ondra::e2e::roads
