#pragma once

#include <chrono>
#include <string>

#include "base/error.h"

namespace ondra::utils {

// The supported orchestration-tool versions: from kMinTarrowVersion up to but
// not including kMaxTarrowVersion.
inline constexpr const char* kMinTarrowVersion = "3.17.0";
inline constexpr const char* kMaxTarrowVersion = "6.0.0";

// How long "tarrow --version" may take. The wizard asks on its screen's loop
// (a workflow condition), so a tool that hangs must not hold it longer.
inline constexpr std::chrono::milliseconds kTarrowVersionLimit{5000};

// CommandExists tells whether a command can be run. On Linux a command exists
// when an executable file of that name is on the search path.
bool CommandExists(const std::string& name);

// CheckDependencies answers true when the orchestration tool is ready to use.
// Otherwise, with force, it downloads and installs the tool without a question
// (StartTarrowDownload); without, it shows the menu (open the
// documentation, download and install, exit) when standard input and output
// are a terminal, or says how to install the tool when they are not. After an
// installation it answers true when the tool is now found on the search path,
// so the command goes on with its plan; otherwise false.
bool CheckDependencies(bool force);

// TarrowNotInstalledAdvice is what `ondra check` says of a missing tool:
// where to read how to install it, and the plan commands' --force-tarrow,
// which installs it.
std::string TarrowNotInstalledAdvice();

// GetTarrowVersion runs "tarrow --version" and gives its output without the
// white space around it; empty text when the tool cannot run, fails, or has
// not ended within the limit (it is then ended).
std::string GetTarrowVersion(std::chrono::milliseconds limit = kTarrowVersionLimit);

// IsTarrowVersionSupported checks a version text against the supported range,
// logging at error level why a version is refused: once per version in the
// process, however often the screens ask.
bool IsTarrowVersionSupported(const std::string& version);

// CheckTarrowVersion is the plan commands' check of the installed tool.
// Errors: "Tarrow version V is not supported. Please upgrade to version
// 3.17.0 up to but not including 6.0.0." (V cleaned of control characters
// and cut short; for a V of 6.0.0 or later, which versions to install
// instead), or "cannot read the Tarrow version: <why>. Ondra works
// with Tarrow 3.17.0 up to but not including 6.0.0.".
Result<> CheckTarrowVersion(std::chrono::milliseconds limit = kTarrowVersionLimit);
// SupportedTarrowVersion is the same check giving the version it read.
Result<std::string> SupportedTarrowVersion(std::chrono::milliseconds limit = kTarrowVersionLimit);

// TarrowVersionInRange is the same check without a word logged, for callers
// that say it themselves.
bool TarrowVersionInRange(const std::string& version);

}  // namespace ondra::utils
