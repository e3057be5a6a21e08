#pragma once

#include <string>

namespace ondra::utils {

// The supported orchestration-tool versions: from kMinTarrowVersion up to but
// not including kMaxTarrowVersion.
inline constexpr const char* kMinTarrowVersion = "3.17.0";
inline constexpr const char* kMaxTarrowVersion = "6.0.0";

// CommandExists tells whether a command can be run. On Linux a command exists
// when an executable file of that name is on the search path.
bool CommandExists(const std::string& name);

// CheckDependencies answers true when the orchestration tool is ready to use.
// Otherwise, with force, it downloads and installs the tool without a question
// (StartTarrowDownload); without, it shows the menu (open the
// documentation, download and install, exit) when standard input and output
// are a terminal, or says how to install the tool when they are not. Either
// way it answers false: the caller ends the process, so no plan runs in the
// process that installed the tool.
bool CheckDependencies(bool force);

// GetTarrowVersion runs "tarrow --version" and gives its output without the
// white space around it; empty text when the tool cannot run.
std::string GetTarrowVersion();

// IsTarrowVersionSupported checks a version text against the supported range,
// logging at error level why a version is refused.
bool IsTarrowVersionSupported(const std::string& version);

// TarrowVersionInRange is the same check without a word logged, for callers
// that say it themselves.
bool TarrowVersionInRange(const std::string& version);

}  // namespace ondra::utils
